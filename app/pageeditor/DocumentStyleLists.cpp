/*
 * Answers the style bar's questions about languages and character sets by passing them on to a
 * project document. It keeps no list of its own, so each call gives the document's present state,
 * and ids and indices are checked or clamped on the way in.
 */
#include "DocumentStyleLists.h"

#include "CCharSet.h"
#include "CVisuDoc.h"

#include <algorithm>

namespace {

constexpr int LanguageCount = 32;

class DocumentStyleLists final : public StyleListSource {
public:
    explicit DocumentStyleLists(CVisuDoc* document) : m_doc(document) {}

    QList<QPair<QString, qint32>> languageEntries() const override
    {
        // A combo box target that only gathers rows. AddString returns the new row's index, 0 for
        // the first, as a real list would.
        struct Collect final : ComboBoxTarget {
            QList<QPair<QString, qint32>> entries;
            void ResetContent() override { entries.clear(); }
            int AddString(const QString& text, qint32 data) override
            {
                entries.append({text, data});
                return int(entries.size()) - 1;
            }
            void SetCurSel(int) override {}
        } collect;
        if (m_doc->IsProjectLoaded())
            m_doc->FillLanguageCombo(collect, 0, 0);
        return collect.entries;
    }
    qint32 currentLanguageId() const override { return m_doc->currentLanguage(); }
    void selectLanguage(qint32 id) override
    {
        if (id >= 1 && id <= LanguageCount)
            m_doc->LoadLanguageCharSets(int(id));
    }
    QStringList charSetDescriptions() const override
    {
        QStringList list;
        for (int i = 0; i < 4; ++i) {
            const CCharSet* set = m_doc->charSet(i);
            // A set that is absent or has no font still gets an empty entry, so list positions
            // match indices 0 to 3.
            list.append(set && set->hasFont() ? set->description() : QString());
        }
        return list;
    }
    int currentCharSetIndex() const override { return m_doc->currentFont(); }
    // Clamped, not refused: -1 selects 0 and 7 selects 3.
    void setCurrentCharSetIndex(int index) override { m_doc->setCurrentFont(qint16(std::clamp(index, 0, 3))); }

private:
    CVisuDoc* m_doc;
};

}  // namespace

std::unique_ptr<StyleListSource> makeDocumentStyleLists(CVisuDoc* document)
{
    if (!document)
        return nullptr;
    return std::make_unique<DocumentStyleLists>(document);
}
