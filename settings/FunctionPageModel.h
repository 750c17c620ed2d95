#pragma once
// The function page without windows: the functions of one owner (VFUNCT rows in display
// order, each with its definition), the functions the target offers, the selection, and
// the storage through the function edit buffer. CPageFunction shows it; the variable,
// page and message sheets reach it through the FunctionPage interface. Edits stay in
// memory until StoreFunctions, so a cancelled sheet leaves the database untouched.
#include "FunctionDefinitions.h"
#include "SchemaPages.h"
#include "SheetPages.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CFunctionBuffer;
class CVisuDoc;

class FunctionPageModel : public FunctionPage {
public:
    // Texts and the ids the page shows them by.
    enum Text : unsigned {
        TextParameterMissing = 49,
        TextNoNumberOrName = 51561,
        TextFileMissing = 51562,
        TextOutOfRange = 51564,
        TextUnknownObject = 51565,
        TextNoConditions = 51566,
        TextNoFunctionOffered = 51646,
        TextCaption = 51554,
        TextOneFunctionOnly = 8952,
        TextAskRemove = 51535,
        TextNoObjectKind = 51779,
        TextSeparatorRefused = 57101,
    };

    struct OfferedFunction {
        QString fileName;
        int place = 0;  // 1 project folder, 2 program folder
        FunctionDef definition;
    };

    // Owns its buffer.
    explicit FunctionPageModel(CVisuDoc* doc = nullptr);
    // Works on the owner's buffer, which the owner writes.
    FunctionPageModel(CVisuDoc* doc, CFunctionBuffer* buffer);
    ~FunctionPageModel() override;

    // FunctionPage
    void SetDocument(CVisuDoc* doc) override;
    void SetEventMask(quint32 low, quint32 high) override;
    quint32 EventMaskLow() const override { return m_maskLow; }
    int LoadObject(qint32 key) override;
    int Reload(qint32 key) override;
    int StoreFunctions(qint32 key) override;
    qint32 GetFirstFunctionId() const override;
    int DeleteFunctions(qint32 key) override;
    int LoadDefinition(const QString& languageKey, svFUNCT& row) override;

    // -1 without a buffer, 0 when no function has that number, else 1 with its name.
    int FindByKey(qint32 number, QString* text) const;
    // The host sheet's question for a function's parameter text: the string of the listed
    // function with that number as it stands on the page; 1 when listed, else 0 and the
    // text untouched (the sheet then reads the stored row).
    int OnGetFktParam(qint32 number, QString* text) const override;
    // The definition of the function in file fileName for row ([FktFile] becomes the name),
    // its stored string resolved; in the page-type mode the file is read directly,
    // [Description] takes its name and no string is resolved. 0, or -1 when the file is
    // missing (a placeholder keeps the row).
    int LoadFunctionDefinition(const QString& fileName, svFUNCT& row);
    // Set by the page sheet on the page it stores a page's type through (the page-type
    // row), and by the recipe pages that make pages without a window.
    void setPageTypeMode(bool on) { m_pageTypeMode = on; }
    bool pageTypeMode() const { return m_pageTypeMode; }
    QString GetFunctionNames() const override;
    bool IsModified() const override { return m_modified; }

    // The window exists: the masks are cut to the panel's events, the offered list is
    // built and the owner's functions are shown.
    void InitWindow();
    bool windowCreated() const { return m_window; }

    // Text and graphic panels keep one function per owner (the page sheet excepted).
    bool singleFunctionMode() const { return m_family == 1 || m_family == 2; }
    void setPageSheet(bool on) { m_pageSheet = on; }
    void setFamily(int family) { m_family = family; }
    quint32 maskLow() const { return m_maskLow; }
    quint32 maskHigh() const { return m_maskHigh; }
    const QString& languageKey() const { return m_languageKey; }
    void setLanguageKey(const QString& key) { m_languageKey = key; }
    const FunctionFolders& folders() const { return m_folders; }
    void setFolders(const FunctionFolders& folders) { m_folders = folders; }

    // Offered functions.
    void BuildOfferedList();
    const QList<OfferedFunction>& offered() const { return m_offered; }
    // Takes an offered function: the new position, -1 when nothing was added.
    int AddFunction(int offeredIndex);

    // The owner's functions.
    int count() const { return int(m_rows.size()); }
    const svFUNCT& row(int position) const { return *m_rows[std::size_t(position)]; }
    const FunctionDef& definition(int position) const { return m_definitions[std::size_t(position)]; }
    QString functionName(int position) const { return definition(position).name; }
    int selected() const { return m_selected; }
    const FunctionDef* current() const;
    // Leaves the selected function only when its parameters are complete; false keeps it.
    bool SelectFunction(int position);
    // 1 when every parameter of the selected function has a value; otherwise message 49
    // unless silent.
    int CheckParameters(bool silent);
    void BuildParameterString(int position);
    // Asks 51535, then moves the selected function to the removed list; true when removed.
    bool RemoveSelected();
    // A drop of the function at from onto list row dropRow (count(): below the last):
    // it moves before that row; onto itself or the row below nothing moves.
    bool MoveFunction(int from, int dropRow);
    // New event words of the selected function.
    void SetEvents(quint32 low, quint32 high);
    // The located file of the selected function; empty when missing.
    QString SelectedFunctionPath() const;

    // Parameters of the selected function.
    int selectedParameter() const { return m_parameter; }
    void setSelectedParameter(int k) { m_parameter = k; }
    const ParameterDefinition* parameter(int k) const;
    // Typing into the constant edits; a constant string refuses ";" (message, false).
    bool SetParameterText(int k, const QString& text);
    // The constant taken from its edit: message 51564 with the limits when outside.
    bool TakeConstant(int k, const QString& text);
    void SetParameterObject(int k, qint32 id, const QString& name);

    // After every Reload (a store ends with one): the window shows the rows again.
    std::function<void()> onReloaded;

    bool modified() const { return m_modified; }
    void setModified(bool on = true) { m_modified = on; }
    QString objectName(char letter, qint32 id) const;

private:
    int LoadFunctionDefinition(svFUNCT& row, FunctionDef& def, bool isNew);
    void ShowFunctions();
    void ResetState();
    CFunctionBuffer* ensureBuffer();

    CVisuDoc* m_doc = nullptr;
    CFunctionBuffer* m_buffer = nullptr;
    std::unique_ptr<CFunctionBuffer> m_ownBuffer;
    bool m_ownsBuffer = true;
    QString m_languageKey = QStringLiteral("GB");
    FunctionFolders m_folders;
    int m_family = 0;
    bool m_pageSheet = false;
    bool m_pageTypeMode = false;
    quint32 m_maskLow = 0;
    quint32 m_maskHigh = 0;
    qint32 m_loadedKey = 0;
    bool m_window = false;
    bool m_shown = false;
    std::vector<std::unique_ptr<svFUNCT>> m_rows;
    std::vector<FunctionDef> m_definitions;
    std::vector<std::unique_ptr<svFUNCT>> m_removed;
    QList<OfferedFunction> m_offered;
    int m_selected = -1;
    int m_parameter = -1;
    bool m_modified = false;
};
