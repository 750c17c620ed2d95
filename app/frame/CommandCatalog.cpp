#include "CommandCatalog.h"

#include "CommandIds.h"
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
#include <QStyle>

namespace {

struct CommandInfo {
    int id;
    unsigned textId;
    const char* glyph;  // drawn when the style has no picture for the command
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    QKeySequence::StandardKey key = QKeySequence::UnknownKey;
};

const QList<CommandInfo>& catalog()
{
    static const QList<CommandInfo> table = {
        {Cmd::FileNew, 52910, "N", QStyle::SP_FileIcon, QKeySequence::New},
        {Cmd::FileOpen, 52911, "O", QStyle::SP_DialogOpenButton, QKeySequence::Open},
        {Cmd::FileClose, 52912, "X", QStyle::SP_CustomBase, QKeySequence::Close},
        {Cmd::FileSave, 52913, "S", QStyle::SP_DialogSaveButton, QKeySequence::Save},
        {Cmd::FileSaveAs, 52914, "S+"},
        {Cmd::FilePrintSetup, 52915, "Pr"},
        {Cmd::AppExit, 52916, "Ex", QStyle::SP_CustomBase, QKeySequence::Quit},
        {Cmd::ArchiveImport, 52917, "Zip"},
        {Cmd::EditCut, 52918, "Cut", QStyle::SP_CustomBase, QKeySequence::Cut},
        {Cmd::EditCopy, 52919, "Cp", QStyle::SP_CustomBase, QKeySequence::Copy},
        {Cmd::EditPaste, 52920, "Ps", QStyle::SP_CustomBase, QKeySequence::Paste},
        {Cmd::EditDelete, 52921, "Del", QStyle::SP_TrashIcon, QKeySequence::Delete},
        {Cmd::Properties, 52922, "P", QStyle::SP_FileDialogDetailedView},
        {Cmd::CharTable, 65220, "Ch"},
        {Cmd::DrawToolBar, 52923, "T"},
        {Cmd::ComboToolBar, 52924, "A"},
        {Cmd::PositionToolBar, 52925, "|="},
        {Cmd::ColorBar, 52926, "C"},
        {Cmd::OutputWindow, 52927, "Out"},
        {Cmd::Generate, 52928, "G", QStyle::SP_BrowserReload},
        {Cmd::Download, 52929, "Dn", QStyle::SP_ArrowDown},
        {Cmd::ProjectReport, 53955, "Rp"},
        {Cmd::UploadPanel, 52930, "Up", QStyle::SP_ArrowUp},
        {Cmd::UploadPanel2, 52931, "U2"},
        {Cmd::UploadVisu, 52932, "UV"},
        {Cmd::SymbolUpdate, 52933, "Sy"},
        {Cmd::RefreshList, 52934, "R"},
        {Cmd::Language, 52935, "L"},
        {Cmd::ProgramOptions, 52936, "Op"},
        {Cmd::TransparentColor, 52937, "Tr"},
        {Cmd::KeepListSort, 52938, "So"},
        {Cmd::ProgramFolder, 52939, "F", QStyle::SP_DirOpenIcon},
        {Cmd::FontEditor, 52940, "Fn"},
        {Cmd::UpdateWizard, 52941, "Up"},
        {Cmd::WindowCascade, 52942, "Ca"},
        {Cmd::WindowTile, 52943, "Ti"},
        {Cmd::WindowArrange, 52944, "Ar"},
        {Cmd::HelpIndex, 52945, "?", QStyle::SP_DialogHelpButton, QKeySequence::HelpContents},
        {Cmd::AppAbout, 52946, "i", QStyle::SP_MessageBoxInformation},
        {Cmd::SelectTool, 52947, "\u2196"},
        {Cmd::NavFirst, 52948, "|<", QStyle::SP_MediaSkipBackward},
        {Cmd::NavPrev, 52949, "<", QStyle::SP_MediaSeekBackward},
        {Cmd::NavNext, 52950, ">", QStyle::SP_MediaSeekForward},
        {Cmd::NavLast, 52951, ">|", QStyle::SP_MediaSkipForward},
        {Cmd::PagePreview, 52952, "Pv", QStyle::SP_FileDialogContentsView},
        {Cmd::LanguageSlot1, 52953, "1"},
        {Cmd::LanguageSlot1 + 1, 52954, "2"},
        {Cmd::LanguageSlot1 + 2, 52955, "3"},
        {Cmd::LanguageSlot1 + 3, 52956, "4"},
        {Cmd::LanguageSlot1 + 4, 52957, "L#"},
        {32961, 52958, "|<-"},
        {32962, 52959, "->|"},
        {32963, 52960, "T^"},
        {32964, 52961, "_v"},
        {32965, 52962, "<>"},
        {32966, 52963, "^v"},
        {32967, 52964, "[]"},
        {32969, 52965, "-+-"},
        {32970, 52966, "+|"},
        {Cmd::ZoomIn, 52967, "+"},
        {Cmd::ZoomOut, 52968, "-"},
        {Cmd::ColorPick, 52969, "Pk"},
        {Cmd::TextAttribute, 52970, "Aa"},
        {Cmd::RecipeSend, 52971, "R>"},
        {Cmd::RecipeReceive, 52972, "R<"},
        // Object kinds of the page editor and the order commands of its menu.
        {32771, 51766, "/"},
        {32772, 51767, "\u25a1"},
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
        {33148, 51896, "DT"},
        {34167, 51764, "TL2"},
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

QIcon CommandIcon(int commandId)
{
    const CommandInfo* info = infoOf(commandId);
    if (!info)
        return glyphIcon(QStringLiteral("?"));
    if (info->standard != QStyle::SP_CustomBase && qApp)
        return QApplication::style()->standardIcon(info->standard);
    return glyphIcon(QString::fromUtf8(info->glyph));
}

void ApplyCommandTexts()
{
    CommandRegistry& registry = theCommandRegistry();
    for (const CommandInfo& info : catalog()) {
        QAction* action = registry.action(info.id);
        const QString text = loadText(info.textId);
        action->setText(text);
        action->setToolTip(toolTipOf(text));
        if (action->icon().isNull())
            action->setIcon(CommandIcon(info.id));
        if (info.key != QKeySequence::UnknownKey)
            action->setShortcuts(info.key);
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
                         Cmd::ArchiveImport, 0, Cmd::FilePrintSetup, 0});
    m.recent = m.file->addMenu(QString());
    for (int id = Cmd::FileMru1; id <= Cmd::FileMruLast; ++id)
        addCommand(m.recent, id);
    m.file->addSeparator();
    addCommand(m.file, Cmd::AppExit);

    m.edit = bar->addMenu(QString());
    addCommands(m.edit, {Cmd::EditCut, Cmd::EditCopy, Cmd::EditPaste, Cmd::EditDelete, 0, Cmd::Properties, 0,
                         Cmd::CharTable});

    m.view = bar->addMenu(QString());
    addCommands(m.view, {Cmd::DrawToolBar, Cmd::ComboToolBar, Cmd::PositionToolBar, Cmd::ColorBar, 0,
                         Cmd::OutputWindow});

    m.project = bar->addMenu(QString());
    addCommands(m.project, {Cmd::Generate, Cmd::Download, 0, Cmd::UploadPanel, Cmd::UploadPanel2, Cmd::UploadVisu, 0,
                            Cmd::RecipeSend, Cmd::RecipeReceive, 0, Cmd::SymbolUpdate, Cmd::RefreshList, 0,
                            Cmd::ProjectReport});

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
