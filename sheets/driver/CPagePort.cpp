/*
 * Builds a page whose content is a single label, with the port's name taken once, when the page is
 * constructed.
 */
#include "CPagePort.h"

#include "LanguagePack.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr unsigned TextPort = 54462;
}

CPagePort::CPagePort(DriverPortModel& port, QWidget* parent) : ObjectPage(TemplateId, parent), m_port(port)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(loadText(TextPort) + QStringLiteral(": ") + port.record.Name, this));
    layout->addStretch(1);
}
