#include "Collections.h"

#include <new>
#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = 2u << 20;

} // namespace

CLargeBlock::CLargeBlock(std::size_t bytes)
{
    if (bytes == 0)
        return;
    // One huge page more than asked for, so that the block can start on a huge-page boundary.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* map = ::mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (map == MAP_FAILED)
        return;
    m_map = map;
    m_mapBytes = rounded + kHugePage;
    // An offset into the mapping, not a pointer made from an integer.
    const std::size_t past = reinterpret_cast<std::uintptr_t>(map) % kHugePage;
    m_data = static_cast<char*>(map) + (past ? kHugePage - past : 0);
    m_size = bytes;
    // Only advice: where the system has no huge pages, the block is made of small ones.
    ::madvise(m_data, rounded, MADV_HUGEPAGE);
}

CLargeBlock::CLargeBlock(CLargeBlock&& other) noexcept
    : m_map(std::exchange(other.m_map, nullptr)), m_mapBytes(std::exchange(other.m_mapBytes, 0)),
      m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_used(std::exchange(other.m_used, 0))
{
}

CLargeBlock& CLargeBlock::operator=(CLargeBlock&& other) noexcept
{
    if (this != &other) {
        this->~CLargeBlock();
        new (this) CLargeBlock(std::move(other));
    }
    return *this;
}

CLargeBlock::~CLargeBlock()
{
    if (m_map)
        ::munmap(m_map, m_mapBytes);
}

void* CLargeBlock::Take(std::size_t bytes, std::size_t align)
{
    const std::size_t start = (m_used + align - 1) / align * align;
    if (!m_data || start > m_size || bytes > m_size - start)
        return nullptr;
    m_used = start + bytes;
    return m_data + start;
}
