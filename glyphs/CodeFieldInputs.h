#pragma once
// The rules behind the font editor's small input dialogs, without their widgets:
// code fields that hold one code or a range "n-m", the copy dialog's two fields, and
// the checks of the character properties.
#include <QList>
#include <QString>

// The leading decimal number of a text (sign allowed); 0 when it starts with none.
int LeadingNumber(const QString& text);

// The copy dialog: a target and a source field, each one code or a range; at most one
// field holds a range, and the source's range wins.
class CopyCharsInput {
public:
    explicit CopyCharsInput(int currentCode);

    // A field changed (typed, or rewritten by the dialog itself).
    void setTargetText(const QString& text);
    void setSourceText(const QString& text);
    const QString& targetText() const { return m_target.text; }
    const QString& sourceText() const { return m_source.text; }

    // OK: clamps both fields into 32..255; false (text 9084 to show) when anything was
    // clamped, so that the dialog stays open.
    bool accept();

    int targetStart() const { return m_target.start; }
    int targetEnd() const { return m_target.end; }
    int sourceStart() const { return m_source.start; }
    int sourceEnd() const { return m_source.end; }

private:
    struct Field {
        QString text;
        int start = 0;
        int end = 0;
        bool range = false;
    };
    void read(Field& field, const QString& text);
    void enforceOneRange();
    bool clamp(Field& field, bool isTarget);
    void rewrite(bool isTarget, const QString& text);

    Field m_target;
    Field m_source;
};

// The code dialog: one code, or with the range flag a range "n-m".
class CodeRangeInput {
public:
    explicit CodeRangeInput(bool range);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    bool isRange() const { return m_range; }
    int start() const { return m_start; }
    int end() const { return m_end; }

private:
    bool m_range;
    QString m_text;
    int m_start;
    int m_end;
};

// The texts that the character properties dialog shows on OK, in order; empty when the
// values may be taken.
QList<unsigned> CharPropertiesFaults(int horPixel, int horBytes, int verPixel, int lineDistance);
