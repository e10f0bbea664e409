// A test makes OnlyInTests, which no part of the application does.
static const char* scene = "import QuendralMornex\nOnlyInTests { }\n";
