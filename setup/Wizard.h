#pragma once
// The setup wizard: one dialog whose three pages (Welcome, Directory, Ready)
// and final Installing state differ only in its message texts, the
// "Install Directory" group and the enabled buttons.

#include <QDialog>
#include <QString>

#include <string>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace setup {

class MessageLabel;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormShow();
    void btnNextClick();
    void btnBackClick();
    void Button1Click();

    // The program file whose folder holds the distribution and which is
    // deleted when the program ends; the running program unless a test
    // names a stand-in.
    void SetSetupProgramFile(const std::string& path) { setupProgramFile_ = path; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString FolderLine() const;
    void ShowWelcomeTexts();
    void ShowDirectoryTexts();
    void ShowFolder(const QString& folder);
    void ShowFolderLine(bool shown);
    void KeepFocusOnNext();
    void RunInstallation();

    QWidget* Pan1;
    QFrame* Bevel1;
    QLabel* ImageSetup;
    MessageLabel* lblMessage1;
    MessageLabel* lblMessage2;
    MessageLabel* lblMessage3;
    MessageLabel* lblMessage4;
    MessageLabel* lblMessage5;
    QGroupBox* GroupBox1;
    QLabel* Label4;
    QPushButton* Button1;
    QFrame* Bevel2;
    QPushButton* btnCancel;
    QPushButton* btnBack;
    QPushButton* btnNext;

    // What FolderBrowse remembers between two openings in one run.
    QString lastConfirmedFolder_;
    std::string setupProgramFile_;
};

} // namespace setup
