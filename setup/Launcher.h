#pragma once
// The launcher: setup's main window, a borderless gradient backdrop over
// the whole screen with the product's title, which opens the wizard half a
// second after start and closes however the wizard ends.

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace platform {
class Backdrop;
}

namespace setup {

class TForm2;

// Shown over the backdrop when it exists; none is shipped.
inline const char kLauncherPicture[] = "/Programs/Dustrel/Dustrel.gif";

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(const QString& pictureFile = QString::fromLatin1(kLauncherPicture), QWidget* parent = nullptr);

    void FormCreate();
    void RemoveTitleBar();
    void Timer1Timer();

    // The wizard, created hidden by the program's start; the launcher shows
    // it and frees it.
    TForm2* Form2 = nullptr;

private:
    platform::Backdrop* Backdrop1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* GIFImage1;
    QTimer* Timer1;
    QString pictureFile_;
};

} // namespace setup
