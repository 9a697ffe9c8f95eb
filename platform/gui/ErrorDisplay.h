#pragma once
// The application's general error display. Every handler bound to a control,
// a menu item or a timer runs through it: an exception that leaves the handler
// ends the rest of that handler's work, its text is shown in a message box,
// and the program goes on. No exception ever leaves a Qt slot.
//
//   connect(button, &QToolButton::clicked, this, platform::Guarded(this, &TForm1::EBStartClick));
//   connect(timer, &QTimer::timeout, this, platform::Guarded([this] { Tick(); }));
//
// The message box is titled with QCoreApplication::applicationName(): the
// programs set that to their application title and never set
// applicationDisplayName, which Qt would append to every window title.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

enum class ErrorDisplayStyle {
    // Dustrel: a plain box with the text and OK.
    Program,
    // setup: the text followed by a full stop, an error icon and OK; lines
    // after the first (a reason of our own) show beneath it.
    Setup,
};

// Process-wide; Program until set.
void SetErrorDisplayStyle(ErrorDisplayStyle style);

// Shows `text` in the error box of the current style, modal over the active
// window, and returns when the user has answered it.
void ShowErrorMessage(const QString& text);

// The text shown for an exception: what() read as UTF-8, or a fixed text for
// an exception that is no std::exception.
QString ExceptionText(std::exception_ptr error);

// Runs `handler`; whatever it throws is shown, never passed on.
template <class F>
void RunGuarded(F&& handler) noexcept
{
    std::exception_ptr error;
    try {
        std::invoke(std::forward<F>(handler));
        return;
    } catch (...) {
        error = std::current_exception();
    }
    // Shown outside the catch block: the box runs an event loop of its own,
    // and a handler run from that loop may throw again.
    ShowErrorMessage(ExceptionText(error));
}

// A callable for connect() that runs `handler` through RunGuarded, handing on
// the signal's arguments (Qt drops those the handler does not take).
template <class F>
auto Guarded(F&& handler)
{
    return [handler = std::forward<F>(handler)](auto&&... args) mutable {
        RunGuarded([&] {
            if constexpr (std::is_invocable_v<F&, decltype(args)...>)
                std::invoke(handler, std::forward<decltype(args)>(args)...);
            else
                std::invoke(handler);
        });
    };
}

// A member function of `object` as a guarded handler; the callable takes the
// member's own parameters, so connect() picks the signal arguments it needs.
template <class C, class R, class... Args>
auto Guarded(C* object, R (C::*member)(Args...))
{
    return [object, member](Args... args) { RunGuarded([&] { (object->*member)(std::forward<Args>(args)...); }); };
}

// A QApplication that also shows what an event handler lets through instead
// of ending the program. Only a last resort: Qt's own event code is built
// without exceptions, so unwinding through it can leak or skip its cleanup;
// handlers of controls, menus and timers go through Guarded. It also
// installs the hint routing (Hints.h), which every window of ours relies on,
// and keeps Qt's own settings file off the disk (ToolkitSettings.h).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
