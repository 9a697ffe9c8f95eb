#pragma once
// The rule editor TForm2: adds a sweep rule to the rule list or rewrites the
// selected one. Start-up keeps one hidden instance for the whole run, the
// owner window of the editor's folder picker; every opening of the editor is
// a fresh instance of its own, shown modally and destroyed.
//
// The editor works on the rule list directly, through RuleListRows
// (ItemListRuleRows over LVSetup). It checks nothing and stores nothing. The
// main window opens it so:
//
//   ItemListRuleRows rows(*LVSetup);
//   TForm2 editor(rows, addMode, hiddenForm2, this);
//   editor.exec();

#include "main_program/engine/FileCompType.h"
#include "main_program/engine/SweepRule.h"

#include <QAbstractSpinBox>
#include <QDialog>
#include <QString>

#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class AnimationControl;
class FlatButton;
class ItemListView;
} // namespace platform

namespace dustrel {

// What the editor needs of the rule list. A row's texts are those of its
// rule: the caption is the location, then "File Specs", "File Age",
// "File Size", "Include SubDir" and "Except".
class RuleListRows {
public:
    virtual ~RuleListRows() = default;
    // Appends an empty row at the end of the list; returns its index.
    virtual int AppendRow() = 0;
    // The first selected row in list order; -1 when none is selected.
    virtual int SelectedRow() const = 0;
    virtual SweepRule Rule(int row) const = 0;
    // Sets the caption and the five column texts.
    virtual void SetRule(int row, const SweepRule& rule) = 0;
    virtual int ImageIndex(int row) const = 0;
    virtual void SetImageIndex(int row, int imageIndex) = 0;
};

// The rows of a report list as the rule list keeps them: the six texts as
// UTF-8, the first one the caption.
class ItemListRuleRows : public RuleListRows {
public:
    explicit ItemListRuleRows(platform::ItemListView& list) : list_(list) {}

    int AppendRow() override;
    int SelectedRow() const override;
    SweepRule Rule(int row) const override;
    void SetRule(int row, const SweepRule& rule) override;
    int ImageIndex(int row) const override;
    void SetImageIndex(int row, int imageIndex) override;

private:
    platform::ItemListView& list_;
};

// The spin edit: a whole number with up and down arrows that step by 1 and
// no range of its own. Its text may hold what is no number yet (empty, a
// lone sign, too many digits); its value is then 0. Only digits, signs and
// blanks can be typed.
class TSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    // The text as a 32-bit whole number (blanks around it allowed), else 0.
    int value() const;
    void setValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void textChanged(const QString& text);

protected:
    StepEnabled stepEnabled() const override;
};

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // The hidden instance of start-up, and any instance that has no list to
    // work on (its OK only closes it).
    explicit TForm2(QWidget* parent = nullptr);
    // One opening of the editor on `rows`: adds a row when `addMode`, else
    // rewrites the selected row. The folder picker is owned by
    // `pickerOwner` (the hidden instance of start-up; null: this dialog).
    TForm2(RuleListRows& rows, bool addMode, QWidget* pickerOwner, QWidget* parent = nullptr);

    // Only the two buttons close the dialog: Escape and the window
    // manager's close request do nothing.
    void reject() override;

    // The comparison items of CBAge and CBSize, in their order.
    static TFileCompType ComparisonAt(int position);
    static int PositionOf(TFileCompType comp);

    // A confirmed file's full name split as the editor does: the folder
    // before the last '/' without its closing '/' (the root keeps it), and
    // the name after it.
    static std::pair<QString, QString> SplitFileName(const QString& fullName);

    platform::AnimationControl* AnimatedSymbol1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditLoc = nullptr;
    platform::FlatButton* ExplorerButton2 = nullptr;
    QCheckBox* CBIncSubDir = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditFile = nullptr;
    platform::FlatButton* ExplorerButton1 = nullptr;
    // The rule's exception, below the file spec.
    QLabel* Label6 = nullptr;
    QLineEdit* EditExcept = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CBAge = nullptr;
    TSpinEdit* EditAge = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* CBSize = nullptr;
    TSpinEdit* EditSize = nullptr;
    QComboBox* CBByte = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's steps, in this order: the controls of the rule's
    // location and files, those of its age and size criteria, OK and
    // Cancel, their names for a screen reader, the font that fits them,
    // the tab order, the handlers, the place on the screen.
    void MakeLocationControls();
    void MakeCriterionControls();
    void MakeButtons();
    void NameForReader();
    void FitFont();
    void SetTabOrder();
    void ConnectHandlers();
    void CentreOn(const QWidget* parent);

    void FormShow();
    void CBAgeChange();
    void CBSizeChange();
    void EditAgeChange();
    void EditSizeChange();
    void ExplorerButton2Click();
    void ExplorerButton1Click();
    void Button1Click();

    void Prefill();
    SweepRule RuleFromControls();
    // Whether every text shows whole in its control at the present font;
    // labels are sized to their texts first.
    bool TextsFit();

    RuleListRows* rows_ = nullptr;
    bool addMode_ = true;
    QWidget* pickerOwner_ = nullptr;
    bool shown_ = false;
    // What the two pickers remember during this opening.
    QString chosenFolder_;
    QString chosenFile_;
    // The location of the rule being edited, as its bytes.
    std::string loadedLocation_;
};

} // namespace dustrel
