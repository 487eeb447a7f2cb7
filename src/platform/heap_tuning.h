// The C library's heap settings for the program's process: set once, before the windows start.
#pragma once

namespace tlx {

// Keeps the large, short-lived buffers of a print run in the heap instead of mapping and unmapping
// each one (glibc: mmap threshold 32 MiB, trim threshold 256 MiB); elsewhere does nothing.
// Returns true when the C library took both settings.
//
// Why: the PDF writer of every print worker builds each compressed page stream in buffers of up to
// about 10 MiB that it frees at once. Above glibc's mmap threshold each such buffer is a fresh
// mapping: page faults to fill it, a copy at each growth, the unmap when it goes, and the heap's
// trimming gives freed memory back to the kernel only to fault it in again. In a profile of the
// 8-bank print that churn took more CPU than the compression itself. Served from the heap, the
// memory is reused from page to page and from worker to worker. The two settings only help
// together: a higher mmap threshold alone leaves the trim handing the memory back after each
// buffer, and a higher trim threshold alone leaves the large buffers mapped. bench_print measures
// both heaps side by side (BM_FreshProgramPrint, heap 0 and 1), with the peak memory of each.
// Set before any thread starts, so that every heap arena of the print workers follows it.
bool TuneHeapForPrinting();

}  // namespace tlx
