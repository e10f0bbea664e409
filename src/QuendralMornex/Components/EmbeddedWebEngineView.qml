import QtWebEngine

// The web engine's view inside EmbeddedWebView, in a file of its own so that
// importing the engine waits for the first web view.
WebEngineView {
}
