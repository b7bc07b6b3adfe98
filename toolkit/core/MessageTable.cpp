/*
 * Routes a message to a handler by walking from the object's own table along the base pointers,
 * then calls the row found.
 */
#include "MessageTable.h"

const CMessageTable::Entry* CMessageTable::Find(UINT message, UINT code, UINT id) const
{
    // The first match wins, so a kAnyId row hides a later row for an exact id.
    for (const CMessageTable* t = this; t; t = t->m_base)
        for (const Entry& e : t->m_entries)
            if (e.message == message && e.code == code && (e.id == kAnyId || e.id == id))
                return &e;
    return nullptr;
}

const CMessageTable& CCmdTarget::GetMessageMap() const
{
    static const CMessageTable empty;
    return empty;
}

BOOL CCmdTarget::DispatchFromTable(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const CMessageTable::Entry* e = GetMessageMap().Find(message, code, id);
    if (!e)
        return FALSE;
    const LRESULT r = e->call(*this, wParam, lParam);
    if (result)
        *result = r;
    return TRUE;
}
