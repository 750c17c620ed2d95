#pragma once
// The object ids inside a function's parameter text ([FktParameter]), rewritten when the
// function moves to other ids (paste, duplicate, import). A token is a letter and a value:
// "K" and "Q" carry a constant and a text and pass unchanged, every other letter an object
// id. A last token without ";" is a token too (the dynamic menu's "P46", the recipe page
// type's "K5") and stays without it.
//
//     row.FktParameter = RewriteParameterIds(row.FktParameter,
//         [&](QChar letter, qint32 id) { return translated(letter, id); });
//     RewriteParameterIdsInPlace(row.FktParameter, translate);  // the same, edited in place
#include <QString>
#include <QStringView>

#include <functional>
#include <type_traits>

// map answers the new id of (letter, old id); the token is written back as letter and id.
QString RewriteParameterIds(QStringView text, const std::function<qint32(QChar letter, qint32 id)>& map);

// The same on the text itself, which is rebuilt only from the first token that comes out
// different: a text whose ids all stay as they were written is not copied. True when the
// text changed.
template <class Map>
bool RewriteParameterIdsInPlace(QString& text, Map&& map);

// Whether a token's letter carries a value of its own rather than an object id.
bool IsParameterValueLetter(QChar letter);

// The kind whose use counter a token's object moves: a text list named as a list (L) counts
// as one (T); 0 for constants and kinds without a counter. The function page's store, the
// recount and the delete all count by it.
int CountedParameterKind(QChar letter);

namespace parameter_ids_detail {
using MapFunction = qint32 (*)(void* context, QChar letter, qint32 id);
bool rewriteInPlace(QString& text, MapFunction map, void* context);
}  // namespace parameter_ids_detail

template <class Map>
bool RewriteParameterIdsInPlace(QString& text, Map&& map)
{
    using Callable = std::remove_reference_t<Map>;
    return parameter_ids_detail::rewriteInPlace(
        text,
        [](void* context, QChar letter, qint32 id) -> qint32 { return (*static_cast<Callable*>(context))(letter, id); },
        const_cast<void*>(static_cast<const void*>(&map)));
}
