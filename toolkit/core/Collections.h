// Text arrays and the owning object array.
#pragma once

#include "CString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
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

// Memory for tables that are filled once at start and kept for the whole run, taken from the
// system in one piece and backed by huge pages where it offers them. On these machines every
// first touch of a 4 KiB page costs about 11 us, so the 6 MB of the largest food database would
// cost some 1,500 page faults in small pages, and a few in huge ones. It reads as zeros until
// written; Take hands it out piece by piece.
class CLargeBlock {
public:
    CLargeBlock() = default;
    // Empty (Data() null) when the system has no memory to give.
    explicit CLargeBlock(std::size_t bytes);
    CLargeBlock(CLargeBlock&& other) noexcept;
    CLargeBlock& operator=(CLargeBlock&& other) noexcept;
    ~CLargeBlock();

    char* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    // The next bytes of the block, aligned for any value unless told otherwise; null when the
    // block has not that many left.
    void* Take(std::size_t bytes, std::size_t align = alignof(std::max_align_t));

private:
    void* m_map = nullptr;
    std::size_t m_mapBytes = 0;
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_used = 0;
};

// A text that lives in a block owned elsewhere, ended by a NUL byte: it reads like a const
// CString without holding a copy.
class CStringRef {
public:
    CStringRef(const char* text, int length) : m_text(text), m_length(length) {}
    int GetLength() const { return m_length; }
    BOOL IsEmpty() const { return m_length == 0; }
    const char* GetString() const { return m_text; }
    operator const char*() const { return m_text; }
    std::string_view View() const { return {m_text, static_cast<std::size_t>(m_length)}; }
    friend bool operator==(const CStringRef& a, const char* b) { return a.View() == std::string_view(b ? b : ""); }
    friend bool operator==(const CStringRef& a, const CString& b) { return a.View() == b.View(); }
    friend bool operator==(const CStringRef& a, const CStringRef& b) { return a.View() == b.View(); }

private:
    const char* m_text;
    int m_length;
};

// Texts that never change once added, kept end to end in a block shared with other arrays (the
// food database's own bytes): the array holds only where each starts and how long it is, in a
// table of fixed capacity that also lives in a shared block. It reads like a const CStringArray,
// with one heap string fewer per text.
class CPackedStringArray {
public:
    struct Entry {
        std::uint32_t start;  // from the array's base
        std::uint32_t length; // a NUL byte follows the text
    };

    // The texts are at base + start; the table has room for capacity entries.
    void Attach(const char* base, Entry* table, int capacity)
    {
        m_base = base, m_table = table, m_capacity = capacity, m_count = 0;
    }
    BOOL IsAttached() const { return m_table != nullptr; }
    int GetSize() const { return m_count; }
    int GetCount() const { return m_count; }
    // The text must lie in the block at base and end in a NUL byte; -1 when the table is full.
    int Add(const char* text, std::size_t length)
    {
        if (m_count >= m_capacity)
            return -1;
        m_table[m_count] = {static_cast<std::uint32_t>(text - m_base), static_cast<std::uint32_t>(length)};
        return m_count++;
    }
    CStringRef GetAt(int i) const
    {
        const Entry& e = m_table[static_cast<std::size_t>(i)];
        return {m_base + e.start, static_cast<int>(e.length)};
    }
    CStringRef operator[](int i) const { return GetAt(i); }
    void RemoveAll() { m_count = 0; }

private:
    const char* m_base = nullptr;
    Entry* m_table = nullptr;
    int m_capacity = 0;
    int m_count = 0;
};

// A fixed number of values kept in a block of their own (see CLargeBlock) rather than inline,
// so that a table of 100,000 values costs nothing until it is filled. It reads like the array it
// stands for; every value is 0 until set.
template <class T, int N>
class CBlockArray {
public:
    static constexpr int kSize = N;
    void Attach(T* values) { m_values = values; }
    T* Data() const { return m_values; }
    T operator[](int i) const { return m_values ? m_values[static_cast<std::size_t>(i)] : T(); }
    void SetAt(int i, T value) { m_values[static_cast<std::size_t>(i)] = value; }

private:
    T* m_values = nullptr;
};
