#include "DietApp.h"
#include "res/Resource.h"

// The one application object.
CDietApp theApp;

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv, MinvaroResources());
}
