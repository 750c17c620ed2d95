#include "CommandCatalog.h"

#include "CommandIds.h"
#include "PageEditorCommandIds.h"
#include "CommandRegistry.h"
#include "LanguagePack.h"
#include "ToolbarSets.h"

#include <QApplication>
#include <QFont>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include <utility>

namespace {

constexpr unsigned TextRecentPrompt = 56105;

struct CommandInfo {
    int id;
    unsigned textId;
    const char* glyph;          // drawn when no icon theme has a picture for the command
    const char* theme = nullptr;  // freedesktop icon name
    QKeySequence::StandardKey key = QKeySequence::UnknownKey;
};

const QList<CommandInfo>& catalog()
{
    static const QList<CommandInfo> table = {
        // The project tree's own commands.
        {32898, 56100, "+", "list-add"},
        {34152, 56101, "#"},
        {Cmd::FileNew, 52910, "N", "document-new", QKeySequence::New},
        {Cmd::FileOpen, 52911, "O", "document-open", QKeySequence::Open},
        {Cmd::FileClose, 52912, "X", "window-close"},
        {Cmd::FileSave, 52913, "S", "document-save", QKeySequence::Save},
        {Cmd::FileSaveAs, 52914, "S+", "document-save-as"},
        {Cmd::FilePrintSetup, 52915, "Pr", "document-print"},
        {Cmd::AppExit, 52916, "Ex", "application-exit", QKeySequence::Quit},
        {Cmd::ArchiveImport, 52917, "Zip", "package-x-generic"},
        {Cmd::EditCut, 52918, "Cut", "edit-cut", QKeySequence::Cut},
        {Cmd::EditCopy, 52919, "Cp", "edit-copy", QKeySequence::Copy},
        {Cmd::EditPaste, 52920, "Ps", "edit-paste", QKeySequence::Paste},
        {Cmd::EditDelete, 52921, "Del", "edit-delete", QKeySequence::Delete},
        {Cmd::Duplicate, 2095, "Dup", "edit-copy"},
        {Cmd::Properties, 52922, "P", "document-properties"},
        {32912, 81100, "SK"},  // softkeys of the page
        {Cmd::PageProperties, 83400, "PP"},
        {Cmd::PageClose, 83401, "PX"},
        {Cmd::PageStore, 83402, "PS"},
        {Cmd::PageSaveAsNew, 83403, "PN"},
        {Cmd::CharTable, 65220, "Ch", "accessories-character-map"},
        {Cmd::DrawToolBar, 52923, "T", "applications-graphics"},
        {Cmd::ComboToolBar, 52924, "A", "format-text-bold"},
        {Cmd::PositionToolBar, 52925, "|=", "format-justify-left"},
        {Cmd::ColorBar, 52926, "C", "preferences-desktop-theme"},
        {Cmd::OutputWindow, 52927, "Out", "utilities-terminal"},
        {Cmd::Generate, 52928, "G", "system-run"},
        {Cmd::Download, 52929, "Dn", "go-down"},
        {Cmd::ProjectReport, 53955, "Rp", "x-office-document"},
        {Cmd::UploadPanel, 52930, "Up", "go-up"},
        {Cmd::UploadPanel2, 52931, "U2", "go-up"},
        {Cmd::UploadVisu, 52932, "UV", "go-up"},
        {Cmd::SymbolUpdate, 52933, "Sy", "view-refresh"},
        {Cmd::RefreshList, 52934, "R", "view-refresh"},
        {Cmd::ImportExcel, 52996, "Xl", "x-office-spreadsheet"},
        {Cmd::ExportExcel, 56210, "Xe", "x-office-spreadsheet"},
        {Cmd::ImportExcelForList, 56211, "Xl1"},
        {Cmd::ExportExcelForList, 56212, "Xe1"},
        {Cmd::ProjectSummary, 56200, "i", "document-properties"},
        {Cmd::ProjectOptions, 56201, "Op", "preferences-other"},
        {Cmd::PackProject, 56202, "Zip", "package-x-generic"},
        {Cmd::ExportRecipes, 56203, "Rs"},
        {Cmd::ImportTemplatePages, 56204, "Tp"},
        {Cmd::TidyUp, 56205, "Ti", "edit-clear"},
        {Cmd::RebuildColors, 56206, "Co"},
        {Cmd::RebuildListStruct, 56207, "Li"},
        {Cmd::ProjectStatistics, 56208, "St"},
        {Cmd::UploadHistory, 56209, "Hi", "go-up"},
        {Cmd::ExploreProject, 56213, "Fo", "folder"},
        {Cmd::NavigatorToolBar, 56214, "Nv"},
        // The language list's text export and import.
        {33128, 33128, "L>"},
        {33129, 33129, "L<"},
        {Cmd::Language, 52935, "L", "preferences-desktop-locale"},
        {Cmd::ProgramOptions, 52936, "Op", "preferences-system"},
        {Cmd::TransparentColor, 52937, "Tr", "image-x-generic"},
        {Cmd::KeepListSort, 52938, "So"},
        {Cmd::ProgramFolder, 52939, "F", "folder-open"},
        {Cmd::FontEditor, 52940, "Fn", "preferences-desktop-font"},
        {Cmd::UpdateWizard, 52941, "Up", "system-software-update"},
        {Cmd::WindowCascade, 52942, "Ca"},
        {Cmd::WindowTile, 52943, "Ti"},
        {Cmd::WindowArrange, 52944, "Ar"},
        {Cmd::HelpIndex, 52945, "?", "help-browser", QKeySequence::HelpContents},
        {Cmd::AppAbout, 52946, "i", "help-about"},
        {Cmd::SelectTool, 52947, "\u2196", "edit-select-all"},
        {Cmd::NavFirst, 52948, "|<", "go-first"},
        {Cmd::NavPrev, 52949, "<", "go-previous"},
        {Cmd::NavNext, 52950, ">", "go-next"},
        {Cmd::NavLast, 52951, ">|", "go-last"},
        {Cmd::PagePreview, 52952, "Pv", "document-print-preview"},
        {Cmd::LanguageSlot1, 52953, "1"},
        {Cmd::LanguageSlot1 + 1, 52954, "2"},
        {Cmd::LanguageSlot1 + 2, 52955, "3"},
        {Cmd::LanguageSlot1 + 3, 52956, "4"},
        {Cmd::LanguageSlot1 + 4, 52957, "L#"},
        {32961, 52958, "|<-", "format-justify-left"},
        {32962, 52959, "->|", "format-justify-right"},
        {32963, 52960, "T^", "go-top"},
        {32964, 52961, "_v", "go-bottom"},
        {32965, 52962, "<>", "format-justify-center"},
        {32966, 52963, "^v", "format-justify-center"},
        {32967, 52964, "[]", "format-justify-fill"},
        {32969, 52965, "-+-"},
        {32970, 52966, "+|"},
        {Cmd::ZoomIn, 52967, "+", "zoom-in", QKeySequence::ZoomIn},
        {Cmd::ZoomOut, 52968, "-", "zoom-out", QKeySequence::ZoomOut},
        {Cmd::ZoomOne, 32814, "1:1", "zoom-original"},
        {Cmd::Grid, 32769, "#"},
        {Cmd::GridSettings, 32833, "#?"},
        {Cmd::ColorPick, 52969, "Pk"},
        {Cmd::PageColor, 80600, "Bg"},
        {Cmd::Colors16, 80605, "16"},
        {Cmd::PageToolTips, 80606, "?"},
        {Cmd::GraphicPreview, 80601, "Pv"},
        {Cmd::FilePrint, 80602, "Pr", "document-print", QKeySequence::Print},
        {Cmd::FilePrintPreview, 80603, "PP", "document-print-preview"},
        {Cmd::TextAttribute, 52970, "Aa", "format-text-bold"},
        {Cmd::RecipeSend, 52971, "R>", "mail-send"},
        {Cmd::RecipeReceive, 52972, "R<", "mail-receive"},
        // Object kinds of the page editor and the order commands of its menu.
        {32771, 51766, "/"},
        {32772, 51767, "\u25a1"},
        {32773, 81503, "\u25a2"},
        {32774, 51629, "\u25cb"},
        {32815, 51759, "T"},
        {32816, 51757, "SV"},
        {32817, 51758, "AV"},
        {32818, 51893, "SA"},
        {32819, 51761, "Bar"},
        {32820, 51762, "Tr"},
        {32825, 51763, "Bmp"},
        {32914, 51764, "GL"},
        {32915, 51760, "TL"},
        {33143, 51895, "Ptr"},
        {33144, 2098, "GP"},
        {33148, 51896, "DT"},
        {34167, 56722, "TL2"},
        {51716, 51765, "Tch"},
        {Cmd::ToFront, 51768, "Fr"},
        {Cmd::ToBack, 51769, "Bk"},
        {Cmd::Forward, 51770, "F1"},
        {Cmd::Backward, 51771, "B1"},
        {Cmd::CharSet1, 51751, "1"},
        {Cmd::CharSet1 + 1, 51752, "2"},
        {Cmd::CharSet1 + 2, 51753, "3"},
        {Cmd::CharSet1 + 3, 51754, "4"},
        {Cmd::SectionFirst, 51883, "S1"},
        {Cmd::SectionFirst + 1, 51884, "S2"},
        {Cmd::SectionLast, 51885, "S3"},
    };
    return table;
}

// Commands that switch something on and off: a check mark in menus, a pressed button on bars.
constexpr int ToggleCommandIds[] = {Cmd::DrawToolBar, Cmd::ComboToolBar, Cmd::PositionToolBar, Cmd::NavigatorToolBar,
                                    Cmd::ColorBar,    Cmd::OutputWindow, Cmd::Grid,            Cmd::GridSettings,
                                    Cmd::PageToolTips, Cmd::KeepListSort, Cmd::PagePreview};

// Prompts of commands whose menu text lies outside the range with prompts 3100 above it.
constexpr std::pair<unsigned, unsigned> ExtraPrompts[] = {{56214, 56073}};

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
    text.remove(u'&');
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

QIcon glyphIcon(const QString& glyph)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x30, 0x40, 0x70));
    painter.setBrush(QColor(0xE4, 0xEA, 0xF6));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(glyph.size() <= 1 ? 20 : glyph.size() == 2 ? 14 : 11);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

void addCommand(QMenu* menu, int id) { menu->addAction(theCommandRegistry().action(id)); }

void addCommands(QMenu* menu, std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id == 0)
            menu->addSeparator();
        else
            addCommand(menu, id);
    }
}

}  // namespace

unsigned CommandTextId(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    return info ? info->textId : 0;
}

unsigned CommandPromptId(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    if (!info)
        return 0;
    if (info->textId >= 52910 && info->textId <= 52972)
        return info->textId + 3100;
    if (info->textId == 56100 || info->textId == 56101)
        return info->textId + 2;
    for (const auto& [textId, promptId] : ExtraPrompts)
        if (info->textId == textId)
            return promptId;
    return 0;
}

QIcon CommandIcon(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    if (!info)
        return glyphIcon(QStringLiteral("?"));
    const QIcon drawn = glyphIcon(QString::fromUtf8(info->glyph));
    if (!info->theme)
        return drawn;
    return QIcon::fromTheme(QString::fromLatin1(info->theme), drawn);
}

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
        action->setStatusTip(prompt.isEmpty() ? toolTipOf(text) : prompt);
        if (action->icon().isNull())
            action->setIcon(CommandIcon(info.id));
        if (info.key != QKeySequence::UnknownKey)
            action->setShortcuts(info.key);
    }
    for (int id = Cmd::FileMru1; id <= Cmd::FileMruLast; ++id)
        registry.action(id)->setStatusTip(loadText(TextRecentPrompt));
    for (int id : ToggleCommandIds) {
        QAction* action = registry.action(id);
        action->setCheckable(true);
        // Menu styles draw a checked entry's picture in place of its check mark.
        action->setIconVisibleInMenu(false);
    }
}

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

MainMenus BuildMainMenu(QMenuBar* bar)
{
    MainMenus m;
    m.file = bar->addMenu(QString());
    addCommands(m.file, {Cmd::FileNew, Cmd::FileOpen, Cmd::FileClose, Cmd::FileSave, Cmd::FileSaveAs, 0,
                         Cmd::ArchiveImport, 0, Cmd::FilePrint, Cmd::FilePrintPreview, Cmd::FilePrintSetup, 0});
    m.recent = m.file->addMenu(QString());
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
