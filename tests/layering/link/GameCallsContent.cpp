// A game source that calls into the content layer through a declaration of its own: no include
// crosses a layer, so only the link check can refuse it.
namespace content {
int LevelCount();
}

int main() { return content::LevelCount(); }
