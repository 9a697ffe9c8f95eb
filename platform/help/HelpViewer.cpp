/*
 * Shows a help file in a window of its own: a contents tree, parsed from a .cnt text, beside a
 * browser that renders one topic at a time, cut by its id out of one HTML text held in memory.
 * WinHelp reuses or replaces the viewer kept in a shared QPointer. Tree entries and links go
 * through ShowTopic, which records the topic in the history, while GoBack and GoForward just move
 * within it. Both ways end in Display, which sets the page, then the tree's selection and the
 * history buttons.
 */
#include "platform/help/HelpViewer.h"

#include "platform/gui/ScreenFit.h"

#include "platform/gui/Contrast.h"
#include "platform/help/HelpLocation.h"
#include "platform/process/ProgramFile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace platform {

namespace {

// The pointer does not own the viewer, which deletes itself on close. QPointer turns null when
// that happens, so a later WinHelp makes a new window instead of touching a deleted one.
QPointer<HelpViewer>& OpenViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// BuildTree sets one of the two roles on each item: a topic id on a page, true on a heading.
// Reading the other role gives an empty string or false.
constexpr int kTopicRole = Qt::UserRole;
constexpr int kHeadingRole = Qt::UserRole + 1;

// `cannot` says which file could not be opened, with %1 for its path.
QString ReadText(const QString& path, const char* cannot)
{
    QFile file(path);
    // The message is translated here at run time; callers wrap their literal in QT_TRANSLATE_NOOP
    // so that the translation tools find it.
    if (!file.open(QIODevice::ReadOnly))
        throw HelpFileError(QCoreApplication::translate("platform::HelpViewer", cannot)
                                .arg(QDir::toNativeSeparators(path))
                                .toStdString());
    return QString::fromUtf8(file.readAll());
}

// Small pictures in the manner of a help contents tree: a closed book, an
// open book and a page, drawn here so that they look the same on every
// desktop theme.
QIcon BookIcon(bool open)
{
    QIcon icon;
    // Drawn once per size so that the larger picture is sharp and not a stretched small one.
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // All coordinates below are on a 16-unit grid; at size 32 the factor is 2, so x = 2.5
        // lands on pixel 5.
        p.scale(size / 16.0, size / 16.0);
        const QColor cover(0x2f, 0x5d, 0x8c);
        const QColor edge(0x1d, 0x3b, 0x5a);
        if (!open) {
            p.setPen(QPen(edge, 0.8));
            p.setBrush(QColor(0xf4, 0xf1, 0xe8));
            p.drawRoundedRect(QRectF(4.5, 2.5, 9, 12), 1, 1);
            p.setBrush(cover);
            p.drawRoundedRect(QRectF(2.5, 1.5, 9.5, 12), 1, 1);
            p.setPen(QPen(QColor(0xd8, 0xc0, 0x6a), 1.2));
            p.drawLine(QPointF(4.5, 1.8), QPointF(4.5, 13.2));
        } else {
            p.setPen(QPen(edge, 0.8));
            p.setBrush(cover);
            // Painted from back to front: the cover, then both pages, which leave its edges
            // showing, then the lines of text.
            QPainterPath back;
            back.moveTo(0.5, 4);
            back.lineTo(8, 5.5);
            back.lineTo(15.5, 4);
            back.lineTo(15.5, 14);
            back.lineTo(8, 15.5);
            back.lineTo(0.5, 14);
            back.closeSubpath();
            p.drawPath(back);
            p.setBrush(QColor(0xfd, 0xfc, 0xf7));
            QPainterPath left;
            left.moveTo(1.5, 2.5);
            left.quadTo(5, 2, 8, 4);
            left.lineTo(8, 14);
            left.quadTo(5, 12.5, 1.5, 13);
            left.closeSubpath();
            p.drawPath(left);
            QPainterPath right;
            right.moveTo(14.5, 2.5);
            right.quadTo(11, 2, 8, 4);
            right.lineTo(8, 14);
            right.quadTo(11, 12.5, 14.5, 13);
            right.closeSubpath();
            p.drawPath(right);
            p.setPen(QPen(QColor(0xa0, 0xa8, 0xb4), 0.6));
            for (double y : {6.0, 8.0, 10.0}) {
                // The right page mirrors the left about x = 8: 3 becomes 13 and 6.5 becomes 9.5.
                p.drawLine(QPointF(3, y - 1), QPointF(6.5, y));
                p.drawLine(QPointF(13, y - 1), QPointF(9.5, y));
            }
        }
        // Painting has to be finished before the icon takes its copy of the pixmap.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon PageIcon()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 16.0, size / 16.0);
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(13.5, 5);
        page.lineTo(13.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.setPen(QPen(QColor(0x6b, 0x74, 0x80), 0.8));
        p.setBrush(Qt::white);
        p.drawPath(page);
        p.setBrush(QColor(0xdd, 0xe3, 0xea));
        QPainterPath fold;
        fold.moveTo(10, 1.5);
        fold.lineTo(10, 5);
        fold.lineTo(13.5, 5);
        fold.closeSubpath();
        p.drawPath(fold);
        QFont font = p.font();
        font.setBold(true);
        // A pixel size follows the painter's scale alone, so the mark fills the same part of the
        // page at both sizes; a point size would also depend on the screen's resolution.
        font.setPixelSize(9);
        p.setFont(font);
        p.setPen(QColor(0x2f, 0x5d, 0x8c));
        p.drawText(QRectF(3.5, 4, 10, 10), Qt::AlignCenter, QStringLiteral("?"));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

bool IsVoidElement(const QString& tag)
{
    // These elements have no end tag. HelpTopicHtml must know them, or it would look for one and
    // take in everything that follows.
    static const QStringList kVoid = {QStringLiteral("br"),    QStringLiteral("hr"),   QStringLiteral("img"),
                                      QStringLiteral("input"), QStringLiteral("meta"), QStringLiteral("link")};
    return kVoid.contains(tag, Qt::CaseInsensitive);
}

// Links to topics already shown carry this class, which the style sheet
// colours as visited: a text document keeps no history of its own.
QString MarkVisitedLinks(const QString& html, const QSet<QString>& visited)
{
    // Group 1 is the tag's attributes, up to but without the closing ">", group 2 the topic id.
    // Only double-quoted links that begin with "#" match, so links to other files are never
    // marked.
    static const QRegularExpression link(QStringLiteral("<a\\b([^>]*\\bhref\\s*=\\s*\"#([^\"]+)\"[^>]*)>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString marked;
    qsizetype done = 0;
    auto it = link.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A tag that mentions "class" in its attributes stays as it is, so none ends up with two
        // class attributes. Skipped links do not move `done`; their text is copied along with the
        // next piece.
        if (!visited.contains(m.captured(2)) || m.captured(1).contains(QLatin1String("class"), Qt::CaseInsensitive))
            continue;
        // The class goes in just before the ">": <a href="#intro"> becomes <a href="#intro"
        // class="visited">.
        marked += html.mid(done, m.capturedEnd(1) - done) + QStringLiteral(" class=\"visited\"");
        done = m.capturedEnd(1);
    }
    // Empty input comes out empty, which Display relies on to notice a missing topic.
    return marked + html.mid(done);
}

} // namespace

QString ResolveHelpFile(const QString& helpFile)
{
    // A name with a slash is taken relative to the working folder; a bare name is looked up from
    // the running program's place.
    if (helpFile.contains(QLatin1Char('/')))
        return QFileInfo(helpFile).absoluteFilePath();
    const std::string path = HelpFilePathFor(RunningProgramFile(), QFile::encodeName(helpFile).toStdString());
    // cleanPath takes out the ".." that the packaged folder's path contains:
    // /usr/bin/../share/dustrel/x.hlp becomes /usr/share/dustrel/x.hlp.
    return QDir::cleanPath(QFileInfo(QFile::decodeName(QByteArray::fromStdString(path))).absoluteFilePath());
}

HelpContents ParseHelpContents(const QString& text)
{
    HelpContents contents;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also drops the carriage return of files with CRLF line ends, which would
        // otherwise stick to titles and topic ids.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char(':'))) {
            // The command ends at the first white space. ":Base Dustrel.hlp>main" gives the base
            // "Dustrel.hlp", the window name being cut off at ">". Commands other than :Base and
            // :Title are passed over.
            const qsizetype blank = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
            const QString command = line.left(blank < 0 ? line.size() : blank);
            const QString rest = blank < 0 ? QString() : line.mid(blank).trimmed();
            if (command.compare(QLatin1String(":Base"), Qt::CaseInsensitive) == 0)
                contents.base = rest.section(QLatin1Char('>'), 0, 0).trimmed();
            else if (command.compare(QLatin1String(":Title"), Qt::CaseInsensitive) == 0)
                contents.title = rest;
            continue;
        }
        // An entry is a level, white space and a body. "1 Basics" is a heading on level 1; "2
        // Opening a file=open_file" is a topic on level 2.
        static const QRegularExpression entryLine(QStringLiteral("^(\\d+)\\s+(.*)$"));
        const QRegularExpressionMatch match = entryLine.match(line);
        if (!match.hasMatch())
            continue;
        HelpContentsEntry entry;
        bool ok = false;
        entry.level = match.captured(1).toInt(&ok);
        // toInt fails for a number too large for an int; such a line is dropped, as is one with
        // level 0.
        if (!ok || entry.level < 1)
            continue;
        const QString body = match.captured(2);
        // The last "=" divides title from topic, so a title may contain one: "2 a=b=sums" has the
        // title "a=b" and the topic "sums".
        const qsizetype equals = body.lastIndexOf(QLatin1Char('='));
        if (equals < 0) {
            entry.title = body.trimmed();
        } else {
            entry.title = body.left(equals).trimmed();
            // A topic may name another file (@file) or a window (>window);
            // this viewer has one file and one window.
            entry.topic =
                body.mid(equals + 1).section(QLatin1Char('>'), 0, 0).section(QLatin1Char('@'), 0, 0).trimmed();
            // An entry with "=" but no topic left after it is dropped. Kept, it would pass for a
            // heading, since an empty topic is what marks one in BuildTree and ShowFirstTopic.
            if (entry.topic.isEmpty())
                continue;
        }
        if (!entry.title.isEmpty())
            contents.entries.append(entry);
    }
    return contents;
}

QString HelpTopicHtml(const QString& helpHtml, const QString& topic)
{
    // An empty topic would otherwise match an element with an empty id.
    if (topic.isEmpty())
        return {};
    // Finds the first opening tag with exactly this id, case included. The back reference makes
    // the closing quote the same kind as the opening one, and escaping keeps a "." or "+" in the
    // topic literal.
    const QRegularExpression start(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)\\b[^>]*?\\sid\\s*=\\s*([\"'])%1\\2[^>]*>")
                                       .arg(QRegularExpression::escape(topic)));
    const QRegularExpressionMatch open = start.match(helpHtml);
    if (!open.hasMatch())
        return {};
    const QString tag = open.captured(1);
    if (IsVoidElement(tag) || open.captured(0).endsWith(QLatin1String("/>")))
        return open.captured(0);

    // Only tags of the same name are counted, as others cannot end this element. The word boundary
    // keeps "<a" from matching "<abbr".
    const QRegularExpression nested(QStringLiteral("<(/?)%1\\b[^>]*>").arg(tag),
                                    QRegularExpression::CaseInsensitiveOption);
    // The opening tag already found counts as 1 and the search starts behind it. For <div
    // id="x"><div>..</div></div> the depth goes 1, 2, 1, 0, and the cut ends with the second
    // </div>. Self-closing tags leave the depth unchanged.
    int depth = 1;
    auto it = nested.globalMatch(helpHtml, open.capturedEnd(0));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty())
            --depth;
        else if (!m.captured(0).endsWith(QLatin1String("/>")))
            ++depth;
        if (depth == 0)
            return helpHtml.mid(open.capturedStart(0), m.capturedEnd(0) - open.capturedStart(0));
    }
    // No end tag: the element runs to the end of the file, as HTML reads it.
    return helpHtml.mid(open.capturedStart(0));
}

QString HelpStyleSheet(const QString& helpHtml)
{
    // The lazy group ends each block at its own </style>, and the dot has to match line breaks
    // because style sheets span lines.
    static const QRegularExpression style(QStringLiteral("<style\\b[^>]*>(.*?)</style>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    QString css;
    auto it = style.globalMatch(helpHtml);
    while (it.hasNext())
        css += it.next().captured(1) + QLatin1Char('\n');
    return css;
}

QString HelpPaletteStyleSheet(const QString& helpStyleSheet, const QPalette& palette)
{
    // Matches a whole colour declaration up to and including its ";", or up to the "}" that closes
    // the rule, which stays. The lookbehind spares longer property names: "color: red;" goes,
    // "border-color: red;" remains.
    static const QRegularExpression colour(QStringLiteral(
                                               "(?<![-\\w])(?:background-color|background|color)\\s*:[^;}]*;?"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString css = helpStyleSheet;
    css.remove(colour);

    // Read from the Active group, so the colours do not depend on whether the window has the focus
    // when the sheet is built.
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const auto on = [&text](const QColor& wanted, const QColor& background) {
        return ReadableOn(wanted, background, text).name();
    };
    const QColor link = palette.color(QPalette::Active, QPalette::Link);
    const QColor heading = BlendColour(text, link, 0.4);
    // The boxes keep their hue on either page: a warm one for notes, a cool
    // one for tips, a shade of the page itself for table headings.
    const QColor note = BlendColour(base, QColor(0xe0, 0xb0, 0x00), 0.18);
    const QColor tip = BlendColour(base, QColor(0x30, 0x80, 0xe0), 0.15);
    const QColor th = BlendColour(base, text, 0.08);
    // With its colour declarations gone, the file's sheet still sets fonts and spacing; the rules
    // added from here on supply the colours from the palette.
    css += QStringLiteral("\nbody { color: %1; }\n").arg(text.name());
    css += QStringLiteral("h1, h2 { color: %1; }\n").arg(on(heading, base));
    css += QStringLiteral("a { color: %1; }\n").arg(on(link, base));
    css += QStringLiteral("a.visited { color: %1; }\n")
               .arg(on(palette.color(QPalette::Active, QPalette::LinkVisited), base));
    css +=
        QStringLiteral("code, kbd { color: %1; }\n").arg(on(BlendColour(text, QColor(0x80, 0x50, 0xc0), 0.35), base));
    css += QStringLiteral(".lead, .see { color: %1; }\n").arg(on(BlendColour(text, base, 0.25), base));
    css += QStringLiteral(".note { background-color: %1; color: %2; }\n").arg(note.name(), on(text, note));
    css += QStringLiteral(".tip { background-color: %1; color: %2; }\n").arg(tip.name(), on(text, tip));
    css += QStringLiteral("th { background-color: %1; color: %2; }\n").arg(th.name(), on(heading, th));
    return css;
}

// Throws HelpFileError when either file cannot be opened, before any child widget is made. The
// contents are read first because their :Base line may name another file for the topics than
// helpPath.
HelpViewer::HelpViewer(const QString& helpPath, const QString& contentsPath, QWidget* parent)
    : QWidget(parent, Qt::Window),
      helpPath_(helpPath),
      topicsPath_(helpPath)
{
    const HelpContents contents = ParseHelpContents(
        ReadText(contentsPath, QT_TRANSLATE_NOOP("platform::HelpViewer", "Cannot open the help contents file '%1'.")));
    // A relative base is looked up in the contents file's folder, not in the working folder; an
    // absolute one is taken as it stands.
    if (!contents.base.isEmpty())
        topicsPath_ = QFileInfo(contentsPath).dir().filePath(contents.base);
    html_ = ReadText(topicsPath_, QT_TRANSLATE_NOOP("platform::HelpViewer", "Cannot open the help file '%1'."));

    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(contents.title.isEmpty() ? QCoreApplication::translate("platform::HelpViewer", "Help")
                                            : contents.title);

    // The tree and the browser must exist before MakeSplitter puts them side by side.
    QToolBar* toolbar = MakeToolbar();
    MakeContentsTree();
    MakeTopicBrowser();
    QSplitter* splitter = MakeSplitter();

    // Named for a screen reader, which reads the window's title, the text
    // and the buttons in this order (below).
    tree_->setAccessibleName(QCoreApplication::translate("platform::HelpViewer", "Contents"));
    browser_->setAccessibleName(QCoreApplication::translate("platform::HelpViewer", "Topic"));
    // The button for actions that do not fit is Qt's own, found by its internal object name.
    // Should Qt name it otherwise, the button merely goes without this label.
    if (auto* more = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QCoreApplication::translate("platform::HelpViewer", "More"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    // A reader goes through the children in their order: the toolbar goes
    // last, which changes nothing on the screen, as it overlaps no other.
    toolbar->raise();

    // The order matters: ShowFirstTopic selects an item, so the tree must be filled, and the style
    // sheet must be in place, as it affects only HTML that is set after it.
    BuildTree(contents);
    ApplyPalette();
    PlaceOnScreen();
    ShowFirstTopic(contents);
}

QToolBar* HelpViewer::MakeToolbar()
{
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("HelpToolbar"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setMovable(false);
    back_ = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                               QCoreApplication::translate("platform::HelpViewer", "&Back"));
    back_->setObjectName(QStringLiteral("HelpBack"));
    back_->setShortcut(QKeySequence::Back);
    forward_ = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                  QCoreApplication::translate("platform::HelpViewer", "&Forward"));
    forward_->setObjectName(QStringLiteral("HelpForward"));
    forward_->setShortcut(QKeySequence::Forward);
    connect(back_, &QAction::triggered, this, &HelpViewer::GoBack);
    connect(forward_, &QAction::triggered, this, &HelpViewer::GoForward);
    return toolbar;
}

void HelpViewer::MakeContentsTree()
{
    // Made without a parent, like the browser; the splitter becomes the parent of both when they
    // are added to it.
    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("HelpContents"));
    tree_->setHeaderLabel(QCoreApplication::translate("platform::HelpViewer", "Contents"));
    // A double click can also activate the item, and ItemActivated then toggles a heading itself.
    // With both at work the second toggle would undo the first.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setUniformRowHeights(true);
    tree_->setIconSize(QSize(16, 16));
    tree_->header()->setSectionResizeMode(QHeaderView::Stretch);
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { CurrentItemChanged(item); });
    // These two keep the book's picture in step with its state. SelectTreeItem blocks the tree's
    // signals and so has to set the picture itself.
    connect(tree_, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) { item->setIcon(0, BookIcon(true)); });
    connect(tree_, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { item->setIcon(0, BookIcon(false)); });
}

void HelpViewer::MakeTopicBrowser()
{
    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("HelpTopic"));
    // The browser must not load link targets by itself, since topics are no files of their own; it
    // still reports clicks, and LinkClicked decides.
    browser_->setOpenLinks(false);
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->document()->setDocumentMargin(18);
    // The page is set as a string and has no address, so relative names such as those of pictures
    // are looked up in the topics file's folder.
    browser_->setSearchPaths({QFileInfo(topicsPath_).absolutePath()});
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::LinkClicked);
    browser_->installEventFilter(this);
}

QSplitter* HelpViewer::MakeSplitter()
{
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("HelpSplitter"));
    splitter->addWidget(tree_);
    splitter->addWidget(browser_);
    // Index 1 is the browser: it takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    // The two add up to 940, the width that PlaceOnScreen gives the window.
    splitter->setSizes({320, 620});
    return splitter;
}

void HelpViewer::PlaceOnScreen()
{
    resize(940, 640);
    // Puts the window's centre on that of the free area: on 1920 by 1080 at the origin, (959, 539)
    // less (469, 319) gives the corner (490, 220).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // At a larger scale the viewer's own size may not fit the screen.
    FitToScreenAtFirstShow(*this, true);
}

void HelpViewer::ShowFirstTopic(const HelpContents& contents)
{
    // Headings have no topic and are passed over, so the first page shown may lie below one or
    // more of them.
    for (const HelpContentsEntry& entry : contents.entries)
        if (!entry.topic.isEmpty()) {
            ShowTopic(entry.topic);
            break;
        }
    if (current_.isEmpty())
        browser_->setHtml(QStringLiteral("<p>%1</p>")
                              .arg(QCoreApplication::translate("platform::HelpViewer", "The contents list no topics.")
                                       .toHtmlEscaped()));
    // Needed for contents without topics, where Display has not run and the buttons would stay
    // enabled.
    UpdateHistoryActions();
}

void HelpViewer::ApplyPalette()
{
    // A topic is cut out without the file's head, where style blocks usually stand, so the sheet
    // is handed to the document as its default.
    browser_->document()->setDefaultStyleSheet(HelpPaletteStyleSheet(HelpStyleSheet(html_), browser_->palette()));
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    // The style sheet is read when a topic is set, so the topic on show is
    // set again in the new colours. The page's own palette is watched: a
    // window hears nothing of a change of the application's palette.
    if (watched == browser_ && event->type() == QEvent::PaletteChange) {
        ApplyPalette();
        // Display and not ShowTopic, which would return at once for the topic on show; this way
        // the history stays unchanged too.
        if (!current_.isEmpty())
            Display(current_);
    }
    // The event is only observed: it still reaches the browser.
    return QWidget::eventFilter(watched, event);
}

HelpViewer* HelpViewer::Current()
{
    return OpenViewer().data();
}

void HelpViewer::BuildTree(const HelpContents& contents)
{
    struct Open {
        int level;
        QTreeWidgetItem* item;
    };
    // The headings open at this point, outermost first, with rising levels; the last one is the
    // parent of the next deeper entry.
    QList<Open> headings;
    for (const HelpContentsEntry& entry : contents.entries) {
        // Closes headings of the same or a deeper level. With heading A on 1, heading C on 2 and
        // topic D on 3, D goes below C; a heading E on 1 then closes C and A and stands at the
        // top. Topics are never put on the list, so none becomes a parent.
        while (!headings.isEmpty() && headings.last().level >= entry.level)
            headings.removeLast();
        auto* item = headings.isEmpty() ? new QTreeWidgetItem(tree_) : new QTreeWidgetItem(headings.last().item);
        item->setText(0, entry.title);
        if (entry.topic.isEmpty()) {
            item->setData(0, kHeadingRole, true);
            item->setIcon(0, BookIcon(false));
            // Lets a heading without entries look like a book that can be opened all the same.
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            headings.append({entry.level, item});
        } else {
            item->setData(0, kTopicRole, entry.topic);
            item->setIcon(0, PageIcon());
        }
    }
}

void HelpViewer::ShowTopic(const QString& topic)
{
    // Keeps a topic from following itself in the history when it is clicked or activated again.
    if (topic == current_)
        return;
    // A new topic reached after going back replaces what lay ahead: with A, B, C and A on show,
    // choosing D leaves A, D.
    if (historyAt_ + 1 < history_.size())
        history_.erase(history_.begin() + historyAt_ + 1, history_.end());
    history_.append(topic);
    historyAt_ = history_.size() - 1;
    Display(topic);
}

void HelpViewer::Display(const QString& topic)
{
    // The topic may be a reference into history_, as from GoBack, so nothing in here may change
    // that list.
    current_ = topic;
    // Entered before the links are marked, so a link to the page itself shows as visited too.
    visited_.insert(topic);
    const QString body = MarkVisitedLinks(HelpTopicHtml(html_, topic), visited_);
    // The topic's name comes from a link or the contents file and is escaped before it goes into
    // the HTML. A missing topic stays in the history like any other.
    if (body.isEmpty())
        browser_->setHtml(
            QStringLiteral("<h1>%1</h1><p>%2</p>")
                .arg(QCoreApplication::translate("platform::HelpViewer", "Topic not found").toHtmlEscaped(),
                     QCoreApplication::translate("platform::HelpViewer",
                                                 "The topic \u201c%1\u201d is not in the help file.")
                         .toHtmlEscaped()
                         .arg(topic.toHtmlEscaped())));
    else
        browser_->setHtml(QStringLiteral("<html><body>%1</body></html>").arg(body));
    SelectTreeItem(topic);
    UpdateHistoryActions();
}

void HelpViewer::SelectTreeItem(const QString& topic)
{
    QTreeWidgetItem* current = tree_->currentItem();
    // Several entries may lead to the same topic; the one the user picked stays selected instead
    // of jumping to the first.
    if (current && current->data(0, kTopicRole).toString() == topic)
        return;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, kTopicRole).toString() == topic) {
            // Setting the current item would otherwise call CurrentItemChanged and through it
            // ShowTopic, in the middle of Display. A topic that is not in the tree leaves the
            // selection where it was.
            const QSignalBlocker quiet(tree_);
            for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) {
                up->setExpanded(true);
                up->setIcon(0, BookIcon(true));
            }
            tree_->setCurrentItem(*it);
            tree_->scrollToItem(*it);
            return;
        }
    }
}

void HelpViewer::UpdateHistoryActions()
{
    back_->setEnabled(historyAt_ > 0);
    forward_->setEnabled(historyAt_ + 1 < history_.size());
}

void HelpViewer::LinkClicked(const QUrl& url)
{
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")) {
        QDesktopServices::openUrl(url);
        return;
    }
    // "#intro" has no path and means this file; so does "Dustrel.hlp#intro" when the topics file
    // is Dustrel.hlp. Just the file name is compared, ignoring case and folder.
    const bool thisFile =
        url.path().isEmpty()
        || QFileInfo(url.path()).fileName().compare(QFileInfo(topicsPath_).fileName(), Qt::CaseInsensitive) == 0;
    // Links with any other scheme, to another file or without a fragment do nothing.
    if (!scheme.isEmpty() || !thisFile || !url.hasFragment())
        return;
    // A link may point into the topic on show rather than to another topic;
    // an id that is no topic shows as "not found", which beats silence.
    const QString fragment = url.fragment();
    // The id is searched in the current topic's own HTML, which includes its outer tag, so a link
    // from a topic to itself scrolls and adds nothing to the history.
    if (!HelpTopicHtml(HelpTopicHtml(html_, current_), fragment).isEmpty())
        browser_->scrollToAnchor(fragment);
    else
        ShowTopic(fragment);
}

void HelpViewer::ItemActivated(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Toggling is left to activation; merely moving onto a heading with the arrow keys keeps the
    // page on show.
    if (item->data(0, kHeadingRole).toBool())
        item->setExpanded(!item->isExpanded());
    else
        ShowTopic(item->data(0, kTopicRole).toString());
}

void HelpViewer::CurrentItemChanged(QTreeWidgetItem* item)
{
    // The item is null when the tree has no current item any more.
    if (item && !item->data(0, kHeadingRole).toBool())
        ShowTopic(item->data(0, kTopicRole).toString());
}

void HelpViewer::GoBack()
{
    // The position moves before Display runs, because Display ends by setting both buttons from
    // it. From B in A, B this shows A, turns Back off and Forward on.
    if (historyAt_ > 0)
        Display(history_[--historyAt_]);
}

void HelpViewer::GoForward()
{
    if (historyAt_ + 1 < history_.size())
        Display(history_[++historyAt_]);
}

void HelpViewer::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Any close of the window ends the program in this mode, which is why WinHelp switches to
    // KeepProgram before it closes a viewer itself.
    if (exit_ == HelpViewerExit::EndProgram)
        QCoreApplication::quit();
}

void WinHelp(const QString& helpFile, HelpCommand command, HelpViewerExit exit)
{
    // A reference, so that the assignment further down changes the shared pointer and not a copy.
    QPointer<HelpViewer>& open = OpenViewer();
    if (command == HELP_QUIT) {
        if (open) {
            open->SetExit(HelpViewerExit::KeepProgram);
            open->close();
        }
        return;
    }
    // Commands other than HELP_QUIT and HELP_FINDER are ignored.
    if (command != HELP_FINDER)
        return;

    const QString helpPath = ResolveHelpFile(helpFile);
    const QFileInfo info(helpPath);
    // Only the last suffix is replaced, in the same folder: "Dustrel.hlp" leads to "Dustrel.cnt"
    // and "a.b.hlp" to "a.b.cnt".
    const QString contentsPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".cnt"));
    if (open && QFileInfo(open->HelpPath()) == info) {
        // The viewer already open for this file keeps its topic and history; the latest caller
        // decides what closing it does.
        open->SetExit(exit);
    } else {
        // Both files are read before anything shows, so a missing one
        // leaves no empty window behind.
        auto viewer = std::make_unique<HelpViewer>(helpPath, contentsPath);
        // The old viewer is closed only once the new one has been built, so a file that cannot be
        // read leaves it open.
        if (open) {
            open->SetExit(HelpViewerExit::KeepProgram);
            open->close();
        }
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->SetExit(exit);
        // From here the window owns itself: it has no parent, and WA_DeleteOnClose deletes it.
        open = viewer.release();
    }
    open->show();
    // show() alone would leave a minimized window minimized.
    if (open->isMinimized())
        open->showNormal();
    open->raise();
    open->activateWindow();
}

} // namespace platform
