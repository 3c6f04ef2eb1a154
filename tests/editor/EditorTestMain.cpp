// Hands the command line to the editor tests inside the shared library.
extern "C" int vellumire_run_editor_tests (int argc, char** argv);

int main (int argc, char** argv)
{
    return vellumire_run_editor_tests (argc, argv);
}
