// precompiled headers of the core tests
