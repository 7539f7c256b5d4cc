// Program entry. The application's start-up has not landed yet: the program
// only starts and exits with status 0.
#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
