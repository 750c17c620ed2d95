/*
 * Keeps one table that ties command ids to their text, picture and shortcut, and derives from it
 * what the menus and the status bar show. ApplyCommandTexts() writes the table onto the registry's
 * actions, and BuildMainMenu() puts those same actions into the menus, so a later change of text
 * reaches the menus by itself. ToolbarCommands() hands out ids only. After a change of language,
 * ApplyCommandTexts() has to run again for the entries and RetranslateMainMenu() for the menu
 * titles. Pictures are not loaded with the texts: a deferred icon finds its picture when it is
 * first needed.
 */
#include "CommandCatalog.h"

#include "CommandIds.h"
#include "PageEditorCommandIds.h"
#include "CommandRegistry.h"
#include "LanguagePack.h"
#include "ToolbarSets.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <optional>
#include <utility>

namespace {

constexpr unsigned TextRecentPrompt = 56105;

// Rows are filled by position, so one with a shortcut but no drawn picture has to give nullptr in
// between. With both picture fields null the command gets an empty icon.
struct CommandInfo {
    int id;
    unsigned textId;
    const char* theme = nullptr;  // freedesktop icon name
    const char* drawn = nullptr;  // our own picture, for what the icon theme lacks
    QKeySequence::StandardKey key = QKeySequence::UnknownKey;
};

// Built at the first call and never changed after that, which infoOf() relies on: it keeps
// pointers to the rows.
const QList<CommandInfo>& catalog()
{
    static const QList<CommandInfo> table = {
        // The project tree's own commands.
        {32898, 56100, "list-add"},
        {34152, 56101, nullptr, "start-number"},
        {Cmd::FileNew, 52910, "document-new", nullptr, QKeySequence::New},
        {Cmd::FileOpen, 52911, "document-open", nullptr, QKeySequence::Open},
        {Cmd::FileClose, 52912, "window-close", "close"},
        {Cmd::FileSave, 52913, "document-save", nullptr, QKeySequence::Save},
        {Cmd::FileSaveAs, 52914, "document-save-as"},
        {Cmd::FilePrintSetup, 52915, "document-print"},
        {Cmd::AppExit, 52916, "application-exit", "exit", QKeySequence::Quit},
        {Cmd::ArchiveImport, 52917, "package-x-generic"},
        {Cmd::EditCut, 52918, "edit-cut", nullptr, QKeySequence::Cut},
        {Cmd::EditCopy, 52919, "edit-copy", nullptr, QKeySequence::Copy},
        {Cmd::EditPaste, 52920, "edit-paste", nullptr, QKeySequence::Paste},
        {Cmd::EditDelete, 52921, "edit-delete", nullptr, QKeySequence::Delete},
        {Cmd::Duplicate, 2095, "edit-copy"},
        {Cmd::Properties, 52922, "document-properties"},
        {32912, 81100, nullptr, "softkeys"},  // softkeys of the page
        {Cmd::PageProperties, 83400, "document-properties"},
        {Cmd::PageClose, 83401, "window-close", "close"},
        {Cmd::PageStore, 83402, "document-save"},
        {Cmd::PageSaveAsNew, 83403, "document-save-as"},
        {Cmd::CharTable, 65220, "accessories-character-map"},
        {Cmd::DrawToolBar, 52923, "applications-graphics"},
        {Cmd::ComboToolBar, 52924, "format-text-bold"},
        {Cmd::PositionToolBar, 52925, nullptr, "align-left"},
        {Cmd::ColorBar, 52926, "preferences-desktop-theme"},
        {Cmd::OutputWindow, 52927, "utilities-terminal"},
        {Cmd::Generate, 52928, "system-run", "generate"},
        {Cmd::Download, 52929, "go-down"},
        {Cmd::ProjectReport, 53955, "x-office-document"},
        {Cmd::UploadPanel, 52930, "go-up"},
        {Cmd::UploadPanel2, 52931, "go-up"},
        {Cmd::UploadVisu, 52932, "go-up"},
        {Cmd::SymbolUpdate, 52933, "view-refresh"},
        {Cmd::RefreshList, 52934, "view-refresh"},
        {Cmd::ImportExcel, 52996, "x-office-spreadsheet"},
        {Cmd::ExportExcel, 56210, "x-office-spreadsheet"},
        {Cmd::ImportExcelForList, 56211, "x-office-spreadsheet"},
        {Cmd::ExportExcelForList, 56212, "x-office-spreadsheet"},
        {Cmd::ProjectSummary, 56200, "document-properties"},
        {Cmd::ProjectOptions, 56201, "preferences-other", "options"},
        {Cmd::PackProject, 56202, "package-x-generic"},
        {Cmd::ExportRecipes, 56203, nullptr, "recipe-structure"},
        {Cmd::ImportTemplatePages, 56204, nullptr, "template-pages"},
        {Cmd::TidyUp, 56205, "edit-clear"},
        {Cmd::RebuildColors, 56206, nullptr, "rebuild-colours"},
        {Cmd::RebuildListStruct, 56207, nullptr, "list-columns"},
        {Cmd::ProjectStatistics, 56208, nullptr, "statistics"},
        {Cmd::UploadHistory, 56209, "go-up"},
        {Cmd::ExploreProject, 56213, "folder"},
        {Cmd::NavigatorToolBar, 56214, nullptr, "navigator-bar"},
        // The language list's text export and import.
        {33128, 33128, nullptr, "language-texts-export"},
        {33129, 33129, nullptr, "language-texts-import"},
        {Cmd::Language, 52935, "preferences-desktop-locale"},
        {Cmd::ProgramOptions, 52936, "preferences-system"},
        {Cmd::TransparentColor, 52937, "image-x-generic"},
        {Cmd::KeepListSort, 52938, nullptr, "keep-sorting"},
        {Cmd::ProgramFolder, 52939, "folder-open"},
        {Cmd::FontEditor, 52940, "preferences-desktop-font"},
        {Cmd::UpdateWizard, 52941, "system-software-update"},
        {Cmd::WindowCascade, 52942, nullptr, "cascade"},
        {Cmd::WindowTile, 52943, nullptr, "tile"},
        {Cmd::WindowArrange, 52944, nullptr, "arrange"},
        {Cmd::HelpIndex, 52945, "help-browser", nullptr, QKeySequence::HelpContents},
        {Cmd::AppAbout, 52946, "help-about", "about"},
        {Cmd::SelectTool, 52947, nullptr, "select"},
        {Cmd::NavFirst, 52948, "go-first"},
        {Cmd::NavPrev, 52949, "go-previous"},
        {Cmd::NavNext, 52950, "go-next"},
        {Cmd::NavLast, 52951, "go-last"},
        {Cmd::PagePreview, 52952, "document-print-preview"},
        {Cmd::LanguageSlot1, 52953, nullptr, "language-slot-1"},
        {Cmd::LanguageSlot1 + 1, 52954, nullptr, "language-slot-2"},
        {Cmd::LanguageSlot1 + 2, 52955, nullptr, "language-slot-3"},
        {Cmd::LanguageSlot1 + 3, 52956, nullptr, "language-slot-4"},
        {Cmd::LanguageSlot1 + 4, 52957, nullptr, "language-own-slot"},
        {32961, 52958, nullptr, "align-left"},
        {32962, 52959, nullptr, "align-right"},
        {32963, 52960, nullptr, "align-top"},
        {32964, 52961, nullptr, "align-bottom"},
        {32965, 52962, nullptr, "same-width"},
        {32966, 52963, nullptr, "same-height"},
        {32967, 52964, nullptr, "same-size"},
        {32969, 52965, nullptr, "centre-horizontally"},
        {32970, 52966, nullptr, "centre-vertically"},
        {Cmd::ZoomIn, 52967, "zoom-in", "zoom-in", QKeySequence::ZoomIn},
        {Cmd::ZoomOut, 52968, "zoom-out", "zoom-out", QKeySequence::ZoomOut},
        {Cmd::ZoomOne, 32814, "zoom-original", "zoom-one"},
        {Cmd::Grid, 32769, nullptr, "grid"},
        {Cmd::GridSettings, 32833, nullptr, "grid-settings"},
        {Cmd::ColorPick, 52969, nullptr, "pick-colour"},
        {Cmd::PageColor, 80600, nullptr, "page-colour"},
        {Cmd::Colors16, 80605, nullptr, "colours-16"},
        {Cmd::PageToolTips, 80606, nullptr, "tool-tips"},
        {Cmd::GraphicPreview, 80601, nullptr, "graphic-preview"},
        {Cmd::FilePrint, 80602, "document-print", nullptr, QKeySequence::Print},
        {Cmd::FilePrintPreview, 80603, "document-print-preview"},
        {Cmd::TextAttribute, 52970, "format-text-bold"},
        {Cmd::RecipeSend, 52971, "mail-send", "recipe-send"},
        {Cmd::RecipeReceive, 52972, "mail-receive", "recipe-receive"},
        // Object kinds of the page editor and the order commands of its menu.
        {32771, 51766, nullptr, "line"},
        {32772, 51767, nullptr, "rectangle"},
        {32773, 81503, nullptr, "rounded-rectangle"},
        {32774, 51629, nullptr, "ellipse"},
        {32815, 51759, nullptr, "text"},
        {32816, 51757, nullptr, "set-value"},
        {32817, 51758, nullptr, "actual-value"},
        {32818, 51893, nullptr, "set-actual-value"},
        {32819, 51761, nullptr, "bar-graph"},
        {32820, 51762, nullptr, "trend"},
        {32825, 51763, nullptr, "bitmap"},
        {32914, 51764, nullptr, "graphic-list"},
        {32915, 51760, nullptr, "text-list"},
        {33143, 51895, nullptr, "pointer-instrument"},
        {33144, 2098, "edit-paste"},
        {33148, 51896, nullptr, "digital-state-text"},
        {34167, 56722, nullptr, "text-list-2"},
        {51716, 51765, nullptr, "touch-field"},
        {Cmd::ToFront, 51768, nullptr, "to-front"},
        {Cmd::ToBack, 51769, nullptr, "to-back"},
        {Cmd::Forward, 51770, nullptr, "forward"},
        {Cmd::Backward, 51771, nullptr, "backward"},
        {Cmd::CharSet1, 51751, nullptr, "character-set-1"},
        {Cmd::CharSet1 + 1, 51752, nullptr, "character-set-2"},
        {Cmd::CharSet1 + 2, 51753, nullptr, "character-set-3"},
        {Cmd::CharSet1 + 3, 51754, nullptr, "character-set-4"},
        {Cmd::SectionFirst, 51883, nullptr, "header-section"},
        {Cmd::SectionFirst + 1, 51884, nullptr, "body-section"},
        {Cmd::SectionLast, 51885, nullptr, "footer-section"},
    };
    return table;
}

// Commands that switch something on and off: a check mark in menus, a pressed button on bars.
constexpr int ToggleCommandIds[] = {Cmd::DrawToolBar, Cmd::ComboToolBar, Cmd::PositionToolBar, Cmd::NavigatorToolBar,
                                    Cmd::ColorBar,    Cmd::OutputWindow, Cmd::Grid,            Cmd::GridSettings,
                                    Cmd::PageToolTips, Cmd::KeepListSort, Cmd::PagePreview};

// Prompts of commands whose menu text lies outside the range with prompts 3100 above it.
constexpr std::pair<unsigned, unsigned> ExtraPrompts[] = {{56214, 56073}};

// Null for an id that has no row; the callers test for that. The index is built once, at the first
// call. If an id stood in two rows, the later one would win, because QHash::insert() replaces.
const CommandInfo* infoOf(int id)
{
    static const QHash<int, const CommandInfo*> index = [] {
        QHash<int, const CommandInfo*> map;
        for (const CommandInfo& info : catalog())
            map.insert(info.id, &info);
        return map;
    }();
    return index.value(id);
}

// The menu text without its mnemonic and ellipsis.
QString toolTipOf(QString text)
{
    // Turns "&Open..." into "Open". Three dots are cut only at the end, and only as separate full
    // stops; a single ellipsis character stays.
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

// Adds the registry's shared action, not a copy: text, enabled state and check mark are then the
// same wherever that action is used.
void addCommand(QMenu* menu, int id) { menu->addAction(theCommandRegistry().action(id)); }

// An id of 0 stands for a separator, so no command may have that number. ToolbarCommands() puts 0
// between groups as well.
void addCommands(QMenu* menu, std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            addCommand(menu, id);
    }
}

// A command's picture looked up when it is first drawn or asked about: most commands show
// only in menus not yet opened, and each theme lookup and drawing parse costs start-up time.
class DeferredCommandIcon : public QIconEngine {
public:
    explicit DeferredCommandIcon(int commandId) : m_commandId(commandId) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // With a size of 32 x 32 and scale 2 the icon is asked for 16 x 16 at ratio 2, which comes to
    // 32 device pixels again. Passing size on unchanged would ask for a picture twice as large. A
    // scale of 0 or less leaves the size as it is, which avoids a division by zero.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // size is in device pixels here, the icon's own request in device-independent ones.
        const QSize logical = scale > 0 ? (QSizeF(size) / scale).toSize() : size;
        return icon().pixmap(logical, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Cannot be answered without the lookup, so asking whether the icon is null already loads the
    // picture.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredCommandIcon"); }
    // QIcon clones its engine when a shared icon is about to change. The copy takes over a picture
    // already found, so it is not looked up twice.
    QIconEngine* clone() const override
    {
        auto* copy = new DeferredCommandIcon(m_commandId);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    // The optional tells "not yet looked up" from "looked up and found empty", so a command
    // without a picture is searched for only once. The result is kept for the life of the engine;
    // a later change of the icon theme does not trigger a new lookup here.
    const QIcon& icon()
    {
        if (!m_icon)
            m_icon = CommandIcon(m_commandId);
        return *m_icon;
    }

    int m_commandId;
    std::optional<QIcon> m_icon;
};

}  // namespace

unsigned CommandTextId(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    return info ? info->textId : 0;
}

// Finds the status-bar text by rules on the text id, since the table has no field for it. 0 means
// there is none; ApplyCommandTexts() then shows the tooltip text instead.
unsigned CommandPromptId(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    if (!info)
        return 0;
    // Texts 52910 to 52972 have their prompts at 56010 to 56072: Cmd::FileNew with 52910 gets
    // 56010, Cmd::RecipeReceive with 52972 gets 56072. A new text inside this range needs a prompt
    // at the matching number.
    if (info->textId >= 52910 && info->textId <= 52972)
        return info->textId + 3100;
    // These two lie next to their prompts: 56100 gets 56102 and 56101 gets 56103.
    if (info->textId == 56100 || info->textId == 56101)
        return info->textId + 2;
    // The last rule is for single ids: Cmd::NavigatorToolBar, text 56214, gets prompt 56073, the
    // first number after the block above.
    for (const auto& [textId, promptId] : ExtraPrompts)
        if (info->textId == textId)
            return promptId;
    return 0;
}

// Empty both for an unknown id and for a row without a drawn picture, so callers need a single
// test. A row naming "grid" gives :/commands/grid.svg, a path into the program's built-in
// resources.
QString CommandPictureFile(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    if (!info || !info->drawn)
        return {};
    return QStringLiteral(":/commands/%1.svg").arg(QLatin1String(info->drawn));
}

// The theme's picture comes first and the drawn one is the fallback: Cmd::AppExit takes
// "application-exit" from the theme, or exit.svg when the theme lacks it. A row without a theme
// name goes straight to the drawn one. The icon is empty when neither exists, as for Cmd::FileNew
// in a theme without "document-new".
QIcon CommandIcon(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    if (!info)
        return {};
    const QString file = CommandPictureFile(commandId);
    const QIcon drawn = file.isEmpty() ? QIcon() : QIcon(file);
    if (!info->theme)
        return drawn;
    const QString name = QString::fromLatin1(info->theme);
    const QIcon themed = QIcon::fromTheme(name);
    // The theme answers a name it lacks with a shorter one ("system" for "system-run"),
    // which pictures something else.
    return themed.name() == name ? themed : drawn;
}

// Can run again: texts, tooltips and prompts are overwritten, while icons are set only where there
// is none yet. Call it once the language pack is in use, because loadText() is asked here and the
// results are stored in the actions.
void ApplyCommandTexts()
{
    CommandRegistry& registry = theCommandRegistry();
    for (const CommandInfo& info : catalog()) {
        QAction* action = registry.action(info.id);
        const QString text = loadText(info.textId);
        action->setText(text);
        action->setToolTip(toolTipOf(text));
        const unsigned promptId = CommandPromptId(info.id);
        const QString prompt = promptId ? loadText(promptId) : QString();
        // The prompt id can be 0, and the language pack can lack the text; both cases fall back to
        // the tooltip text.
        action->setStatusTip(prompt.isEmpty() ? toolTipOf(text) : prompt);
        // On a later run this asks the deferred icon itself, which then looks up its picture.
        if (action->icon().isNull())
            action->setIcon(QIcon(new DeferredCommandIcon(info.id)));
        // A standard key can stand for several key combinations, depending on the platform, hence
        // setShortcuts(). Rows without a key keep whatever shortcuts their action has.
        if (info.key != QKeySequence::UnknownKey)
            action->setShortcuts(info.key);
    }
    // The recent-file entries have no rows in the table, so the loop above does not reach them.
    // Only their prompt is set here, not their text.
    for (int id = Cmd::FileMru1; id <= Cmd::FileMruLast; ++id)
        registry.action(id)->setStatusTip(loadText(TextRecentPrompt));
    for (int id : ToggleCommandIds) {
        QAction* action = registry.action(id);
        action->setCheckable(true);
        // Menu styles draw a checked entry's picture in place of its check mark.
        action->setIconVisibleInMenu(false);
    }
}

// Gives ids only; turning them into buttons is up to the caller. An unknown bar id gives an empty
// list, not an error.
QList<int> ToolbarCommands(int toolbarId)
{
    switch (toolbarId) {
    case ToolbarId::Main:
        return {Cmd::FileNew, Cmd::FileOpen, 0, Cmd::AppAbout};
    case ToolbarId::Browser:
        return {Cmd::FileNew, Cmd::FileOpen, Cmd::FileSave, 0, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste,
                Cmd::EditDelete, Cmd::Properties, 0, Cmd::Generate, Cmd::Download, Cmd::UploadPanel, 0,
                Cmd::AppAbout};
    case ToolbarId::Editor:
        return {Cmd::FileSave, 0, Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditDelete, 0, Cmd::Properties};
    case ToolbarId::Position:
        return {32961, 32962, 32963, 32964, 0, 32965, 32966, 32967, 0, 32969, 32970};
    case ToolbarId::Language:
        return {Cmd::LanguageSlot1, Cmd::LanguageSlot1 + 1, Cmd::LanguageSlot1 + 2, Cmd::LanguageSlot1 + 3,
                Cmd::LanguageSlot1 + 4};
    case ToolbarId::PrintTools:
        return {Cmd::SelectTool, 32771, 32772, 32815, 32816, 32817};
    case ToolbarId::Navigator:
        return NavigatorCommands(0);
    case ToolbarId::DrawTools:
        return {Cmd::SelectTool, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::ColorPick, 0};
    case ToolbarId::Combo:
        return {Cmd::TextAttribute};
    default:
        return {};
    }
}

// The menus are created without titles, and RetranslateMainMenu() fills them in at the end, so the
// first build and a change of language use the same code. The order of the addMenu() calls is the
// order on the bar.
MainMenus BuildMainMenu(QMenuBar* bar)
{
    MainMenus m;
    m.file = bar->addMenu(QString());
    // The closing 0 draws the line above the recent-files submenu, which is added next; another
    // separator follows it, so it stands in a group of its own.
    addCommands(m.file, {Cmd::FileNew, Cmd::FileOpen, Cmd::FileClose, Cmd::FileSave, Cmd::FileSaveAs, 0,
                         Cmd::ArchiveImport, 0, Cmd::FilePrint, Cmd::FilePrintPreview, Cmd::FilePrintSetup, 0});
    m.recent = m.file->addMenu(QString());
    // Adds one entry for each id from the first to the last, both included, so these ids have to
    // be consecutive.
    for (int id = Cmd::FileMru1; id <= Cmd::FileMruLast; ++id)
        addCommand(m.recent, id);
    m.file->addSeparator();
    addCommand(m.file, Cmd::AppExit);

    m.edit = bar->addMenu(QString());
    addCommands(m.edit, {Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditDelete, 0, Cmd::Properties, 32912, 0,
                         Cmd::CharTable});

    m.view = bar->addMenu(QString());
    addCommands(m.view, {Cmd::DrawToolBar, Cmd::ComboToolBar, Cmd::PositionToolBar, Cmd::NavigatorToolBar, Cmd::ColorBar, 0,
                         Cmd::OutputWindow, 0, Cmd::Grid, Cmd::GridSettings, Cmd::ZoomIn, Cmd::ZoomOut, Cmd::ZoomOne, 0,
                         Cmd::PageColor, Cmd::Colors16, Cmd::PageToolTips, Cmd::GraphicPreview});

    m.project = bar->addMenu(QString());
    addCommands(m.project, {Cmd::ProjectSummary, Cmd::ProjectOptions, 0, Cmd::Generate, Cmd::Download, 0,
                            Cmd::UploadPanel, Cmd::UploadPanel2, Cmd::UploadVisu, Cmd::UploadHistory, 0,
                            Cmd::RecipeSend, Cmd::RecipeReceive, 0, Cmd::SymbolUpdate, Cmd::RefreshList, 0,
                            Cmd::TidyUp, Cmd::RebuildColors, Cmd::RebuildListStruct, Cmd::ProjectStatistics, 0,
                            Cmd::ProjectReport, 0, Cmd::ImportExcel, Cmd::ExportExcel, Cmd::ImportExcelForList,
                            Cmd::ExportExcelForList, Cmd::ExportRecipes, Cmd::ImportTemplatePages, 0,
                            Cmd::PackProject, Cmd::ExploreProject});

    m.draw = bar->addMenu(QString());
    addCommand(m.draw, Cmd::SelectTool);
    // Starts hidden; onSubWindowActivated() hides it again when no child is current any more.
    m.draw->menuAction()->setVisible(false);

    m.extras = bar->addMenu(QString());
    addCommands(m.extras, {Cmd::Language, Cmd::ProgramOptions, Cmd::TransparentColor, 0, Cmd::KeepListSort, 0,
                           Cmd::FontEditor, Cmd::UpdateWizard, 0, Cmd::ProgramFolder});

    m.window = bar->addMenu(QString());
    addCommands(m.window, {Cmd::WindowCascade, Cmd::WindowTile, Cmd::WindowArrange});

    m.help = bar->addMenu(QString());
    addCommands(m.help, {Cmd::HelpIndex, 0, Cmd::AppAbout});

    RetranslateMainMenu(m);
    return m;
}

// Sets only the titles of the menus; the entries are actions and get their texts from
// ApplyCommandTexts(). A null menu is passed over.
void RetranslateMainMenu(const MainMenus& m)
{
    const std::pair<QMenu*, unsigned> titles[] = {
        {m.file, 52900}, {m.edit, 52901}, {m.view, 52902}, {m.project, 52903}, {m.extras, 52904},
        {m.window, 52905}, {m.help, 52906}, {m.draw, 52907}, {m.recent, 52908},
    };
    for (const auto& [menu, textId] : titles) {
        if (menu)
            menu->setTitle(loadText(textId));
    }
}
