// Holds the compiled-in images and shaders; the files themselves are added by qt_add_resources.
