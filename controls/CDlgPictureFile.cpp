/*
 * Asks for a name, a size and a colour depth and writes a blank bitmap into the given folder. OK
 * leads through accept() to OnOK(), which copies the controls into the members with exchange(),
 * checks them, asks about an existing file and only then writes. The dialog closes only if all of
 * this succeeds, so after a failure the entries can be corrected. The depth table, the radio
 * buttons and their captions share one index.
 */
#include "CDlgPictureFile.h"

#include "BitmapFiles.h"
#include "LanguagePack.h"
#include "PathConfinement.h"
#include "UserMessages.h"
#include "UserPrompts.h"

#include <QDialogButtonBox>

#include <cerrno>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextCaption = 81810, TextFolder = 81811, TextFileName = 81812, TextWidth = 81813,
                   TextHeight = 81814, TextDepth = 81815, TextBits1 = 81816;
// The order must match the texts that follow TextBits1: index 2 is 8 bits and takes its caption
// from TextBits1 + 2.
constexpr int Depths[4] = {1, 4, 8, 16};
}  // namespace

CDlgPictureFile::CDlgPictureFile(const QString& folder, int height, int width, QWidget* parent)
    : QDialog(parent), m_strFolder(folder), m_nHeight(height), m_nWidth(width)
{
    setWindowTitle(loadText(TextCaption));
    m_folder = new QLineEdit(folder, this);
    m_folder->setReadOnly(true);
    m_name = new QLineEdit(m_strFileName, this);
    m_width = new QSpinBox(this);
    m_height = new QSpinBox(this);
    // A larger start value is clamped, so 40000 becomes 32767. Zero can be entered but is refused
    // in OnOK().
    for (QSpinBox* box : {m_width, m_height})
        box->setRange(0, 32767);
    m_width->setValue(width);
    m_height->setValue(height);
    auto* form = new QFormLayout;
    form->addRow(loadText(TextFolder), m_folder);
    form->addRow(loadText(TextFileName), m_name);
    form->addRow(loadText(TextWidth), m_width);
    form->addRow(loadText(TextHeight), m_height);
    auto* group = new QGroupBox(loadText(TextDepth), this);
    auto* depths = new QVBoxLayout(group);
    for (int i = 0; i < 4; ++i) {
        m_depth[i] = new QRadioButton(loadText(TextBits1 + unsigned(i)), group);
        depths->addWidget(m_depth[i]);
    }
    // Index 1 is 4 bits, the same as the initial m_nBits.
    m_depth[1]->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPictureFile::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPictureFile::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

// Null for a depth that is not offered, such as 24.
QRadioButton* CDlgPictureFile::depthButton(int bits) const
{
    for (int i = 0; i < 4; ++i)
        if (Depths[i] == bits)
            return m_depth[i];
    return nullptr;
}

void CDlgPictureFile::exchange()
{
    m_strFileName = m_name->text().trimmed();
    m_nWidth = m_width->value();
    m_nHeight = m_height->value();
    // Stays 0 if no button is checked, which OnOK() treats as a missing value.
    m_nBits = 0;
    for (int i = 0; i < 4; ++i)
        if (m_depth[i]->isChecked())
            m_nBits = Depths[i];
}

bool CDlgPictureFile::OnOK()
{
    exchange();
    // The name is typed by the user: it must name a file inside the folder.
    const QString path = confinedPath(m_strFolder, m_strFileName);
    // An empty path means that confinedPath() did not accept the name; it gets the same message as
    // a missing value.
    if (m_nBits == 0 || m_strFileName.isEmpty() || m_nHeight == 0 || m_nWidth == 0 || path.isEmpty()) {
        DisplayUserMessage(PictureTexts::MissingValues, CaptionError);
        return false;
    }
    if (QFileInfo::exists(path)
        && DisplayUserMessage(PictureTexts::OverwriteFile, CaptionWarning, MessageBox::YesNo | MessageBox::IconQuestion,
                              FormatArg(m_strFileName))
               != Answer::Yes)
        return false;
    if (!WriteBlankBitmap(path, m_nWidth, m_nHeight, m_nBits)) {
        // errno has to be read right after the failed write, before another call can change it.
        DisplayFileError(path, errno);
        return false;
    }
    return true;
}

void CDlgPictureFile::accept()
{
    if (OnOK())
        QDialog::accept();
}
