// precompiled headers of the window tests
