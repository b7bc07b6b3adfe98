// Text arrays and the owning object array.
#pragma once

#include "CString.h"

#include <memory>
#include <utility>
#include <vector>

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int Add(const CString& s) { return m_items.push_back(s), GetSize() - 1; }
    int Add(CString&& s) { return m_items.push_back(std::move(s)), GetSize() - 1; }
    const CString& GetAt(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    const CString& operator[](int i) const { return GetAt(i); }
    CString& operator[](int i) { return m_items[static_cast<std::size_t>(i)]; }
    void SetAt(int i, const CString& s) { m_items[static_cast<std::size_t>(i)] = s; }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
    void Reserve(int n) { m_items.reserve(static_cast<std::size_t>(n)); }

private:
    std::vector<CString> m_items;
};

class CObject {
public:
    virtual ~CObject() = default;
};

// Holds objects by pointer; deleting them is the owner's business, as with the platform's
// array, so owners delete what they added.
class CObArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int Add(CObject* p) { return m_items.push_back(p), GetSize() - 1; }
    CObject* GetAt(int i) const { return m_items[static_cast<std::size_t>(i)]; }
    CObject* operator[](int i) const { return GetAt(i); }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<CObject*> m_items;
};
