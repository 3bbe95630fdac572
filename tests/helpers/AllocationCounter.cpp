/*
 * Counts heap allocations per thread. AllocationCounter objects nest through a thread-local
 * pointer to the newest one, and noteAllocation increments only that one. Under AddressSanitizer
 * or ThreadSanitizer, a sanitizer malloc hook calls noteAllocation. Otherwise, the malloc family
 * and every operator new and delete form are replaced here: each allocation is counted and handed
 * to glibc's internal functions. Frees are not counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  // Clang reports sanitizers through __has_feature, while GCC uses the macros tested below; either
  // one sets the flag.
  #define TONALITH_SANITIZED 1
 #endif
#endif

#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define TONALITH_SANITIZED 1
#endif

namespace
{
    // This points to the innermost live counter on this thread, or null when nothing is counting;
    // being thread_local keeps other threads' allocations out of it.
    thread_local AllocationCounter* activeCounter = nullptr;
}

void noteAllocation() noexcept
{
    // Only the innermost counter is incremented, so an outer counter misses allocations made while
    // an inner one exists.
    if (auto* counter = activeCounter)
        ++counter->count;
}

// Counters form a stack and must be destroyed in reverse order of construction on the same thread,
// as scoped locals are.
AllocationCounter::AllocationCounter() noexcept : previous (activeCounter)
{
    activeCounter = this;
}

AllocationCounter::~AllocationCounter()
{
    // The enclosing counter becomes active again.
    activeCounter = previous;
}

std::size_t AllocationCounter::getCount() const noexcept
{
    return count;
}

#if TONALITH_SANITIZED
//==============================================================================
// The sanitizers own malloc; they call these hooks for every allocation, operator new included.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
    // Every allocation the sanitizer sees counts; freeing adds nothing.
    void mallocHook (const volatile void*, std::size_t) { noteAllocation(); }
    void freeHook (const volatile void*) {}

    // Installing the hooks happens during static initialisation through this constant's
    // initialiser; the returned value itself is never used.
    [[maybe_unused]] const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (mallocHook, freeHook);
}

#else
//==============================================================================
// glibc's own entry points, so the malloc family can be counted and passed on.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    void* malloc (std::size_t size)                          { noteAllocation(); return __libc_malloc (size); }
    void* calloc (std::size_t count, std::size_t size)       { noteAllocation(); return __libc_calloc (count, size); }
    // realloc is counted on every call, including ones that shrink or keep a block.
    void* realloc (void* block, std::size_t size)            { noteAllocation(); return __libc_realloc (block, size); }
    void* memalign (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    // aligned_alloc is served by memalign.
    void* aligned_alloc (std::size_t alignment, std::size_t size) { noteAllocation(); return __libc_memalign (alignment, size); }
    void free (void* block)                                  { __libc_free (block); }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        // Returns zero with the block stored on success, and a nonzero error code when memalign
        // fails.
        return *result != nullptr ? 0 : 12;
    }
}

namespace
{
    void* allocateOrThrow (std::size_t size)
    {
        // A zero-size request becomes one byte so that new still gets a distinct block; going
        // through the replaced malloc counts it there.
        if (auto* block = std::malloc (size == 0 ? 1 : size))
            return block;

        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
    {
        // This path calls glibc directly, bypassing the replaced functions, so it counts the
        // allocation itself and only when the allocation succeeds.
        if (auto* block = __libc_memalign ((std::size_t) alignment, size == 0 ? 1 : size))
        {
            noteAllocation();
            return block;
        }

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size)                                       { return allocateOrThrow (size); }
void* operator new[] (std::size_t size)                                     { return allocateOrThrow (size); }
// The nothrow forms return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept       { return std::malloc (size == 0 ? 1 : size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept     { return std::malloc (size == 0 ? 1 : size); }
void* operator new (std::size_t size, std::align_val_t alignment)           { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment)         { return allocateAlignedOrThrow (size, alignment); }
// Every delete form goes to the replaced free, including for aligned blocks, which come from
// memalign.
void operator delete (void* block) noexcept                                 { std::free (block); }
void operator delete[] (void* block) noexcept                               { std::free (block); }
void operator delete (void* block, std::size_t) noexcept                    { std::free (block); }
void operator delete[] (void* block, std::size_t) noexcept                  { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept               { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept             { std::free (block); }
void operator delete (void* block, std::size_t, std::align_val_t) noexcept  { std::free (block); }
void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept { std::free (block); }
#endif
