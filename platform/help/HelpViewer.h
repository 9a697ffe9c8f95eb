#pragma once
// The help viewer: what WinHelp is to the Windows program. It shows the
// contents file (WinHelp's .cnt text format) as a tree and each topic of the
// help file, one HTML file whose elements carry the topic ids as `id`s.

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <stdexcept>
#include <string>

class QAction;
class QPalette;
class QSplitter;
class QTextBrowser;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace platform {

// The WinHelp commands the programs use, with their Windows values.
enum HelpCommand : unsigned {
    HELP_QUIT = 0x0002,   // close the viewer
    HELP_FINDER = 0x000b, // open the viewer at its contents
};

// What closing the viewer does to the program.
enum class HelpViewerExit {
    KeepProgram, // the viewer goes; the program runs on
    EndProgram,  // the viewer is the program's window: closing it ends the program
};

// A help file or contents file that cannot be opened; what() is the text to
// show the user.
class HelpFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// HELP_FINDER opens the viewer (or brings the open one to the front) at the
// contents of helpFile. A bare name is looked up beside the running program
// file; a name with a folder part is taken as it is. The contents file is
// the help file's name with the extension .cnt, in the same folder.
// HELP_QUIT closes the viewer if one is open. Throws HelpFileError, before
// any window shows, when a file cannot be read.
void WinHelp(const QString& helpFile, HelpCommand command, HelpViewerExit exit = HelpViewerExit::KeepProgram);

// The full path WinHelp uses for helpFile.
QString ResolveHelpFile(const QString& helpFile);

// One line of a contents file that the tree shows.
struct HelpContentsEntry {
    int level = 1;
    QString title;
    QString topic; // empty for a heading
};

struct HelpContents {
    QString base;  // :Base, without a window name
    QString title; // :Title
    QList<HelpContentsEntry> entries;
};

// Reads the text of a contents file. :Index, :Link, :Include and other
// commands, comments and lines of no known form are passed over, as WinHelp
// passes them over.
HelpContents ParseHelpContents(const QString& text);

// The HTML of the element whose id is `topic`, from its start tag to its
// matching end tag; empty when the file has no such element.
QString HelpTopicHtml(const QString& helpHtml, const QString& topic);

// The style sheets of the help file's <style> elements, joined.
QString HelpStyleSheet(const QString& helpHtml);

// The style sheet the viewer shows topics with: the help file's, without its
// colours, followed by colours taken from `palette` (text, base, links,
// visited links, headings, the note and tip boxes), each of them readable on
// its background. A file written for a white page thus reads on a dark one.
QString HelpPaletteStyleSheet(const QString& helpStyleSheet, const QPalette& palette);

class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // Throws HelpFileError when either file cannot be read.
    HelpViewer(const QString& helpPath, const QString& contentsPath, QWidget* parent = nullptr);

    // The viewer WinHelp opened, or none.
    static HelpViewer* Current();

    void ShowTopic(const QString& topic);
    QString CurrentTopic() const { return current_; }
    // The help file asked for; the topics come from the file that the
    // contents file's :Base names, when it names one.
    QString HelpPath() const { return helpPath_; }
    void SetExit(HelpViewerExit exit) { exit_ = exit; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, made in this order by the constructor: the
    // toolbar with Back and Forward, the contents tree, the topic's page,
    // the two side by side.
    QToolBar* MakeToolbar();
    void MakeContentsTree();
    void MakeTopicBrowser();
    QSplitter* MakeSplitter();
    // Centred on the screen, at a size that fits it.
    void PlaceOnScreen();
    // The first topic the contents name, or a note that they name none.
    void ShowFirstTopic(const HelpContents& contents);
    void BuildTree(const HelpContents& contents);
    void ApplyPalette();
    void Display(const QString& topic);
    void SelectTreeItem(const QString& topic);
    void UpdateHistoryActions();
    void LinkClicked(const QUrl& url);
    void ItemActivated(QTreeWidgetItem* item);
    void CurrentItemChanged(QTreeWidgetItem* item);
    void GoBack();
    void GoForward();

    QString helpPath_;
    QString topicsPath_;
    QString html_;
    QString current_;
    QStringList history_;
    QSet<QString> visited_;
    qsizetype historyAt_ = -1;
    HelpViewerExit exit_ = HelpViewerExit::KeepProgram;
    QTreeWidget* tree_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
};

} // namespace platform
