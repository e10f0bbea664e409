#pragma once
// The pixels the GL renderer shades in each frame of one window, counted by
// the renderer itself (the pipeline statistic of fragment shader
// invocations): the figure Mesa's HUD shows for llvmpipe as "ps-invocations",
// read here per window, where the HUD's dump files of two windows overwrite
// each other. It is the same in every run where time moves by a quarter, so a
// change to a frame is weighed by it. llvmpipe shades 4 × 4 pixels at a
// time, so every block a triangle touches counts whole.

#include <QMetaObject>
#include <QObject>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <mutex>
#include <utility>
#include <vector>

namespace quendral::bench {

class ShadedPixelCounter {
public:
    /// Counts every frame `window` draws from now on, where it draws with
    /// OpenGL and the renderer keeps the statistic; nothing elsewhere.
    explicit ShadedPixelCounter(QQuickWindow& window) : window_(window)
    {
        connections_ = {
            QObject::connect(
                &window, &QQuickWindow::beforeRendering, &window, [this] { begin(); }, Qt::DirectConnection),
            QObject::connect(
                &window, &QQuickWindow::afterRendering, &window, [this] { end(); }, Qt::DirectConnection),
            QObject::connect(
                &window, &QQuickWindow::afterFrameEnd, &window, [this] { collect(); }, Qt::DirectConnection),
        };
    }
    // The query object goes with the window's context.
    ~ShadedPixelCounter()
    {
        for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
    }
    ShadedPixelCounter(const ShadedPixelCounter&) = delete;
    ShadedPixelCounter& operator=(const ShadedPixelCounter&) = delete;

    /// Each frame's count since the last call, in the order drawn.
    std::vector<double> takeCounts()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(counts_, {});
    }

private:
    // GL_FRAGMENT_SHADER_INVOCATIONS_ARB (ARB_pipeline_statistics_query).
    static constexpr GLenum fragmentShaderInvocations = 0x82F4;

    // Render thread only, from here on.
    QOpenGLExtraFunctions* functions()
    {
        if (window_.rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL) return nullptr;
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (!context) return nullptr;
        if (query_ == 0) {
            if (unsupported_ || !context->hasExtension("GL_ARB_pipeline_statistics_query")) {
                unsupported_ = true;
                return nullptr;
            }
            context->extraFunctions()->glGenQueries(1, &query_);
        }
        return context->extraFunctions();
    }
    // The scene graph records its draws and runs them later: the commands
    // recorded so far run first, so the query holds exactly the frame's draws.
    void begin()
    {
        window_.beginExternalCommands();
        if (QOpenGLExtraFunctions* gl = functions()) {
            gl->glBeginQuery(fragmentShaderInvocations, query_);
            counting_ = true;
        }
        window_.endExternalCommands();
    }
    void end()
    {
        if (!counting_) return;
        window_.beginExternalCommands();
        if (QOpenGLExtraFunctions* gl = functions()) gl->glEndQuery(fragmentShaderInvocations);
        window_.endExternalCommands();
    }
    // Once the frame is handed over, its count is waited for.
    void collect()
    {
        if (!std::exchange(counting_, false)) return;
        QOpenGLExtraFunctions* gl = functions();
        if (!gl) return;
        GLuint shaded = 0;
        gl->glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &shaded);
        const std::lock_guard lock(mutex_);
        counts_.push_back(static_cast<double>(shaded));
    }

    QQuickWindow& window_;
    std::vector<QMetaObject::Connection> connections_;
    GLuint query_ = 0;
    bool unsupported_ = false;
    bool counting_ = false;
    std::mutex mutex_;
    std::vector<double> counts_;
};

} // namespace quendral::bench
