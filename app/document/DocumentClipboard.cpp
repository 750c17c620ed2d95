/*
 * Answers the clipboard code's questions about a project by passing each call straight to
 * m_document. Nothing is cached, so every answer reflects the document at the moment of the call.
 */
#include "DocumentClipboard.h"

#include "CVisuDoc.h"

dao::Database* DocumentClipboard::database() { return m_document.GetDatabase(); }

QString DocumentClipboard::databasePath() const { return m_document.GetPathName(); }

QString DocumentClipboard::projectName() const { return m_document.GetProjectName(); }

QString DocumentClipboard::projectFolder() const { return m_document.GetProjectFolder(); }

int DocumentClipboard::deviceFamily() const { return m_document.deviceFamily(); }

void DocumentClipboard::setBusy(bool busy) { m_document.setBusy(busy); }

bool DocumentClipboard::isBusy() const { return m_document.isBusy(); }
