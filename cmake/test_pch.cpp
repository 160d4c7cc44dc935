// numidor_test_pch only carries the precompiled header of the tests (see
// cmake/Numidor.cmake); GoogleTest's main is its whole program.
