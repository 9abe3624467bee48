// The test station's screens live in this library's resources.
namespace factoryqml {
int linked = 0;
}
