#pragma once
// The object ids inside a function's parameter text ([FktParameter]), rewritten when the
// function moves to other ids (paste, duplicate, import). A token is a letter and a value:
// "K" and "Q" carry a constant and a text and pass unchanged, every other letter an object
// id. A last token without ";" is a token too (the dynamic menu's "P46", the recipe page
// type's "K5") and stays without it.
//
//     row.FktParameter = RewriteParameterIds(row.FktParameter,
//         [&](QChar letter, qint32 id) { return translated(letter, id); });
#include <QString>
#include <QStringView>

#include <functional>

// map answers the new id of (letter, old id); the token is written back as letter and id.
QString RewriteParameterIds(QStringView text, const std::function<qint32(QChar letter, qint32 id)>& map);

// Whether a token's letter carries a value of its own rather than an object id.
bool IsParameterValueLetter(QChar letter);
