#pragma once

#include <cstddef>

//==============================================================================
/**
    Counts the heap allocations made on the calling thread while it exists.

    Every malloc-family call and every operator new is seen, so allocations made
    through JUCE's HeapBlock count as well as those of the standard library.
*/
class AllocationCounter final
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    /** Allocations seen so far on this thread. */
    std::size_t getCount() const noexcept;

private:
    AllocationCounter* previous = nullptr;
    std::size_t count = 0;

    friend void noteAllocation() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
