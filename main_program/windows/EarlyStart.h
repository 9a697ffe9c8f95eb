#pragma once
// The part of the program's start that can run beside the GUI thread. Begun
// before the application object is made, it overlaps the toolkit's own start
// and the display connection, which mostly wait on the window system, and
// then the building of the windows.

#include "platform/integrity/ProgramIntegrity.h"

#include <QImage>

#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace dustrel {

class EarlyStart {
public:
    // On threads of their own: the font configuration is read at once and,
    // from ApplicationMade on, the fonts of the main window are looked up;
    // beside that, `verify` (the program file's own check) runs and then,
    // from ApplicationMade on, the program icon's pictures are read; and
    // from ApplicationMade on, the glyphs, the image list's own icons and
    // the progress dialog's animation are read (ReadArtworkAside), and
    // whether the icon themes may hold the glyphs or the image list's icons
    // is told (AnswerThemeAside).
    explicit EarlyStart(std::function<platform::ProgramFileState()> verify);
    // Waits for the threads.
    ~EarlyStart();
    // Waits for the threads, whatever they gave; for the end of the
    // application object's life, which may come before ProgramFile was
    // asked (a failure while the windows are built).
    void Join() noexcept;
    EarlyStart(const EarlyStart&) = delete;
    EarlyStart& operator=(const EarlyStart&) = delete;

    // The application object exists now, and lives until ProgramFile has
    // been asked. Once only; GUI thread.
    void ApplicationMade();

    // The program icon's pictures, for UseProgramIconPictures; empty when
    // no application object was made.
    std::shared_future<std::vector<QImage>> ProgramIconPictures() const { return pictures_; }

    // The check's outcome, once all the work is done; waits for it the
    // first time. GUI thread only.
    platform::ProgramFileState ProgramFile();

private:
    void SayApplication(bool made);

    std::promise<bool> application_;
    std::shared_future<bool> applicationMade_ = application_.get_future().share();
    bool applicationSaid_ = false;
    std::promise<std::vector<QImage>> picturesRead_;
    std::shared_future<std::vector<QImage>> pictures_ = picturesRead_.get_future().share();
    std::future<void> fonts_;
    std::future<platform::ProgramFileState> check_;
    std::future<void> artwork_;
    std::future<void> theme_;
    std::optional<platform::ProgramFileState> programFile_;
};

} // namespace dustrel
