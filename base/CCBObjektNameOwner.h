#pragma once
// What an object-name combo box tells the page it sits on. Each call carries the value
// of its notification and the combo box's control id; the page overrides what it needs.
// The numbers are those the pages and their derived combos compare against.
enum ObjektNameNotification : int {
    UM_OBJ_SELENDOK = 1031,       // an object was picked: its id
    UM_OBJ_CHECKCHANGE = 1032,    // before switching to another object: true = unapplied changes
    UM_OBJ_EDITCHANGE = 1033,     // text edited, selection cleared, or renamed: 0 (the id after a rename)
    UM_OBJNAME_FOCUS = 1034,      // the combo box got the focus
    UM_OBJ_NEWOBJ = 1035,         // menu New
    UM_OBJ_COPYASOBJ = 1036,      // menu Copy: the current id
    UM_OBJ_PROPERTIESOBJ = 1037,  // menu Properties: the current id (0 on a double-click)
    UM_OBJ_RENAMEOBJ = 1038,      // the rename dialog ended with OK: the current id
    UM_OBJ_CHARMAP = 1039,        // the character map was asked for
};

class CCBObjektNameOwner {
public:
    virtual ~CCBObjektNameOwner() = default;

    virtual void OnObjSelEndOk(long /*id*/, int /*controlId*/) {}
    // True when the page has changes that are not applied yet.
    virtual bool OnObjCheckChange(long /*id*/, int /*controlId*/) { return false; }
    virtual void OnObjEditChange(long /*id*/, int /*controlId*/) {}
    virtual void OnObjNameFocus(long /*value*/, int /*controlId*/) {}
    virtual void OnObjNewObj(long /*value*/, int /*controlId*/) {}
    virtual void OnObjCopyAsObj(long /*id*/, int /*controlId*/) {}
    virtual void OnObjPropertiesObj(long /*id*/, int /*controlId*/) {}
    virtual void OnObjRenameObj(long /*id*/, int /*controlId*/) {}
    virtual void OnObjCharMap(long /*value*/, int /*controlId*/) {}
};
