#pragma once
// What the style bar's two lists need of a project document: its languages, the one being
// edited, and the four character sets of that language. The page editor makes one for a
// project document; another document has none.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FrameDocument;

class StyleListSource {
public:
    virtual ~StyleListSource() = default;
    // The project's languages as (name, id), and the id of the language being edited.
    virtual QList<QPair<QString, qint32>> languageEntries() const = 0;
    virtual qint32 currentLanguageId() const = 0;
    // Makes another language the one edited; its character sets are made again.
    virtual void selectLanguage(qint32 id) = 0;
    // Descriptions of the four character sets of that language; empty = not defined.
    virtual QStringList charSetDescriptions() const = 0;
    // The character set (0-3) that new texts take.
    virtual int currentCharSetIndex() const = 0;
    virtual void setCurrentCharSetIndex(int index) = 0;
};

using StyleListFactory = std::function<std::unique_ptr<StyleListSource>(FrameDocument*)>;
StyleListFactory& styleListFactory();
