#pragma once
// The page choice answered as the user answers it: the named page picked in the dialog,
// for as long as the answer lives.
#include "CCBObjektName.h"
#include "CDlgPageChoice.h"
#include "ModalDialogs.h"
#include "TestApplication.h"

#include <QString>

class PageChoiceAnswer {
public:
    explicit PageChoiceAnswer(const QString& page)
    {
        testApplication();  // the choice is a dialog
        SetModalRunner([page](QDialog& dialog) {
            auto* choice = dynamic_cast<CDlgPageChoice*>(&dialog);
            if (!choice)
                return int(QDialog::Rejected);
            CCBObjektName* picker = choice->picker();
            picker->GetList();
            picker->setCurrentIndex(picker->findText(page));
            picker->OnSelchange();
            choice->accept();
            return choice->result();
        });
    }
    ~PageChoiceAnswer() { SetModalRunner({}); }
    PageChoiceAnswer(const PageChoiceAnswer&) = delete;
    PageChoiceAnswer& operator=(const PageChoiceAnswer&) = delete;
};
