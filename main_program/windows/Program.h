#pragma once
// The life of the main program: the application's identity, its three
// windows created in order, the first show of the main window and the
// message loop.

#include "main_program/windows/main.h"

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace dustrel {

class EarlyStart;
class TForm2;
class TForm3;

// TForm1 (its creation runs now), then the hidden progress dialog TForm3;
// the hidden TForm2 when it is first asked for. All three live as long as
// this object.
class ProgramForms {
public:
    explicit ProgramForms(StartUpOptions options);
    ~ProgramForms();
    ProgramForms(const ProgramForms&) = delete;
    ProgramForms& operator=(const ProgramForms&) = delete;

    TForm1& Form1() { return *form1_; }
    // The hidden instance only owns the rule editor's folder picker, and is
    // never shown: it is made when the first editor opens, not on the way
    // to the main window's first paint.
    TForm2& Form2();
    TForm3& Form3() { return *form3_; }

private:
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    TForm3* form3_;
};

// Titles the application, gives it the program's window icon and installs
// the hint routing; once per application object.
void SetUpApplication();
// The same, once the application object exists; `early` is told of it.
void SetUpApplication(EarlyStart& early);

// What the main window is started with: the command line as it was given
// (the program name first), the show command of the environment, and the
// program file's check that `early` runs.
StartUpOptions StartUpOptionsOf(const std::vector<std::string>& commandLine, EarlyStart& early);

// The whole program on `app`, with the command line as it was given (the
// program name first), before Qt took its own options out of it. `early`
// was begun before `app`. Returns the exit code.
int RunProgram(QApplication& app, const std::vector<std::string>& commandLine, EarlyStart& early);

} // namespace dustrel
