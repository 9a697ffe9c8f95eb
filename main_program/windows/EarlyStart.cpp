#include "main_program/windows/EarlyStart.h"

#include "main_program/windows/ProgressDialog.h"
#include "main_program/windows/main.h"

#include "platform/gui/Artwork.h"
#include "platform/gui/DialogFont.h"
#include "platform/gui/SystemImageList.h"
#include "platform/gui/ThemeIconFiles.h"

#include <QFont>
#include <QFontMetrics>

#include <fontconfig/fontconfig.h>

#include <exception>

namespace dustrel {

namespace {

// The fonts the main window measures on its way to its first paint. Looked
// up here first, the font database is filled and each font's fallback
// families are found once for all threads, and the dialog font's size is
// measured once; only the font engines are each thread's own.
void LookUpWindowFonts()
{
    platform::DialogFont();
    QFont font = MainWindowFont();
    for (bool italic : {false, true}) {
        font.setItalic(italic);
        static_cast<void>(QFontMetrics(font).height());
    }
}

} // namespace

EarlyStart::EarlyStart(std::function<platform::ProgramFileState()> verify)
    : fonts_(std::async(std::launch::async,
                        [application = applicationMade_] {
                            // Otherwise the first text measured reads the
                            // configuration and the font caches on the GUI
                            // thread. Fontconfig guards its configuration for
                            // several threads, and the toolkit's font
                            // database is documented thread-safe.
                            FcInit();
                            if (application.get())
                                LookUpWindowFonts();
                        })),
      check_(std::async(std::launch::async,
                        [this, verify = std::move(verify)] {
                            std::exception_ptr failed;
                            platform::ProgramFileState state{};
                            try {
                                state = verify();
                            } catch (...) {
                                failed = std::current_exception();
                            }
                            // Read with the application object's image formats, while the
                            // GUI thread builds the windows; the icon waits for them in any
                            // case.
                            try {
                                picturesRead_.set_value(applicationMade_.get() ? platform::ReadProgramIconPictures(0)
                                                                               : std::vector<QImage>{});
                            } catch (...) {
                                picturesRead_.set_exception(std::current_exception());
                            }
                            if (failed)
                                std::rethrow_exception(failed);
                            return state;
                        })),
      artwork_(std::async(std::launch::async, [application = applicationMade_] {
          if (!application.get())
              return;
          QStringList files;
          try {
              files = platform::GlyphFiles() + platform::FileIconFiles() + platform::AnimationFrames(kProgressAnimation);
          } catch (...) {
              platform::ReadArtworkAside({});
              throw;
          }
          platform::ReadArtworkAside(files);
      })),
      theme_(std::async(std::launch::async, [application = applicationMade_] {
          if (application.get())
              platform::AnswerThemeAside();
      }))
{
}

EarlyStart::~EarlyStart()
{
    Join();
}

void EarlyStart::Join() noexcept
{
    SayApplication(false);
    if (fonts_.valid())
        fonts_.wait();
    if (check_.valid())
        check_.wait();
    if (artwork_.valid())
        artwork_.wait();
    if (theme_.valid())
        theme_.wait();
}

void EarlyStart::SayApplication(bool made)
{
    if (applicationSaid_)
        return;
    applicationSaid_ = true;
    application_.set_value(made);
}

void EarlyStart::ApplicationMade()
{
    if (!applicationSaid_) {
        platform::ExpectArtworkAside();
        platform::ExpectThemeAnswersAside({platform::GlyphThemeNames(), platform::SystemImageList::ThemeIconNames()});
    }
    SayApplication(true);
}

platform::ProgramFileState EarlyStart::ProgramFile()
{
    if (!programFile_) {
        // The font lookups end here, while the application object still
        // lives: it may end soon after the check. Without one by now there
        // are none.
        SayApplication(false);
        if (fonts_.valid())
            fonts_.get();
        if (artwork_.valid())
            artwork_.get();
        if (theme_.valid())
            theme_.get();
        programFile_ = check_.get();
    }
    return *programFile_;
}

} // namespace dustrel
