/*
 * Builds one scale program per filter from a shared vertex and fragment source, then draws a
 * picture texture into a target rectangle with it. The prelude defines FILTER, which picks one of
 * the fragment shader's scaled() bodies at compile time. The vertex shader takes no vertex data:
 * draw() passes the target's corners in clip space, and four vertex IDs make the strip. Each
 * fragment finds its own pixel in the scaled picture from gl_FragCoord, the origin and the
 * drawable height.
 */
#include "platform/display/gl/GlScaleProgram.h"

#include "platform/display/gl/GlTexture.h"

#include <epoxy/gl.h>

#include <stdexcept>
#include <string>

namespace platform {

namespace {

// A quad from four vertices without a vertex buffer: corner i of the
// rectangle u_quad (clip space: left, top, right, bottom).
constexpr const char* kVertexShader = R"(
uniform vec4 u_quad;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(mix(u_quad.xy, u_quad.zw, corner), 0.0, 1.0);
}
)";

// FILTER: 0 nearest, 1 linear, 2 bilinear, 3 bicubic, 4 Lanczos-3.
constexpr const char* kFragmentShader = R"(
uniform sampler2D u_picture;
uniform ivec2 u_pictureSize;
uniform ivec2 u_scaledSize;
uniform ivec2 u_origin;
uniform int u_drawableHeight;
out vec4 colour;

// This fragment's pixel in the scaled picture, rows from the top.
ivec2 scaledPixel() {
    ivec2 fragment = ivec2(gl_FragCoord.xy);
    return ivec2(fragment.x, u_drawableHeight - 1 - fragment.y) - u_origin;
}

vec3 texel(int x, int y) {
    ivec2 at = clamp(ivec2(x, y), ivec2(0), u_pictureSize - 1);
    return texelFetch(u_picture, at, 0).rgb;
}

#if FILTER <= 1
vec3 scaled(ivec2 pixel) {
    return texture(u_picture, (vec2(pixel) + 0.5) / vec2(u_scaledSize)).rgb;
}
#elif FILTER == 2
// 24.8 fixed point, exactly as i * size * 256 / scaled without overflowing.
int position(int i, int size, int scaledSize) {
    int product = i * size;
    int p = (product / scaledSize) * 256 + ((product % scaledSize) * 256) / scaledSize;
    return min(p, (size - 1) * 256);
}

ivec3 bytes(vec3 c) {
    return ivec3(c * 255.0 + 0.5);
}

vec3 scaled(ivec2 pixel) {
    ivec2 p = ivec2(position(pixel.x, u_pictureSize.x, u_scaledSize.x),
                    position(pixel.y, u_pictureSize.y, u_scaledSize.y));
    ivec2 first = p >> 8;
    ivec2 second = min(first + 1, u_pictureSize - 1);
    ivec2 f = p & 255;
    ivec3 upper = (bytes(texel(first.x, first.y)) * (256 - f.x) +
                   bytes(texel(second.x, first.y)) * f.x) >> 8;
    ivec3 lower = (bytes(texel(first.x, second.y)) * (256 - f.x) +
                   bytes(texel(second.x, second.y)) * f.x) >> 8;
    return vec3((upper * (256 - f.y) + lower * f.y) >> 8) / 255.0;
}
#else
#if FILTER == 3
const int TAPS = 4;
// Cubic convolution, a = -1.
float kernel(float x) {
    x = abs(x);
    if (x < 1.0) {
        return (x - 2.0) * x * x + 1.0;
    }
    if (x < 2.0) {
        return ((5.0 - x) * x - 8.0) * x + 4.0;
    }
    return 0.0;
}
#else
const int TAPS = 6;
const float PI = 3.1415926535;
// The Lanczos window of size 3.
float kernel(float x) {
    x = abs(x);
    if (x < 1e-6) {
        return 1.0;
    }
    if (x >= 3.0) {
        return 0.0;
    }
    float px = PI * x;
    return sin(px) * sin(px / 3.0) / (px * px / 3.0);
}
#endif

// The first texel and the normalised weights of the taps around the
// centre of scaled pixel i.
int taps(int i, int size, int scaledSize, out float weights[TAPS]) {
    float centre = (float(i) + 0.5) * float(size) / float(scaledSize) - 0.5;
    int first = int(floor(centre)) - (TAPS / 2 - 1);
    float total = 0.0;
    for (int k = 0; k < TAPS; ++k) {
        weights[k] = kernel(float(first + k) - centre);
        total += weights[k];
    }
    for (int k = 0; k < TAPS; ++k) {
        weights[k] /= total;
    }
    return first;
}

// Horizontal sums first, each rounded to 8 bits as a separate pass would
// store it, then the vertical sum.
vec3 scaled(ivec2 pixel) {
    float across[TAPS];
    float down[TAPS];
    int left = taps(pixel.x, u_pictureSize.x, u_scaledSize.x, across);
    int top = taps(pixel.y, u_pictureSize.y, u_scaledSize.y, down);
    vec3 sum = vec3(0.0);
    for (int j = 0; j < TAPS; ++j) {
        vec3 row = vec3(0.0);
        for (int k = 0; k < TAPS; ++k) {
            row += across[k] * texel(left + k, top + j);
        }
        sum += down[j] * (floor(clamp(row, 0.0, 1.0) * 255.0 + 0.5) / 255.0);
    }
    return sum;
}
#endif

void main() {
    colour = vec4(clamp(scaled(scaledPixel()), 0.0, 1.0), 1.0);
}
)";

// ES fragment shaders have no default float precision, so highp is set for floats, ints and
// samplers; the filter's integer value becomes FILTER, so ScaleFilter's values must follow the
// shader's numbering 0 to 4.
std::string prelude(ScaleFilter filter, bool es) {
    std::string text = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            "precision highp sampler2D;\n"
                          : "#version 330 core\n";
    return text + "#define FILTER " + std::to_string(int(filter)) + "\n";
}

unsigned compile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        // The log is cut to 2047 characters plus its terminator; the shader is deleted first so a
        // failed compile leaves nothing behind.
        throw std::runtime_error(std::string("shader: ") + log);
    }
    return shader;
}

} // namespace

GlScaleProgram::GlScaleProgram(ScaleFilter filter, bool es) : filter_(filter) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, prelude(filter, es) + kVertexShader);
    GLuint fragment = 0;
    try {
        fragment = compile(GL_FRAGMENT_SHADER, prelude(filter, es) + kFragmentShader);
    } catch (...) {
        // The vertex shader is already compiled, so it is released before the fragment shader's
        // error passes on to the caller.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Once linked, the program keeps what it needs; deleting the attached shaders only marks them,
    // and they are freed with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shader program: ") + log);
    }
    // A uniform the compiler drops gets location -1, and GL ignores values set at -1; the nearest
    // and linear shaders never read u_pictureSize.
    quad_ = glGetUniformLocation(program_, "u_quad");
    pictureSize_ = glGetUniformLocation(program_, "u_pictureSize");
    scaledSize_ = glGetUniformLocation(program_, "u_scaledSize");
    origin_ = glGetUniformLocation(program_, "u_origin");
    drawableHeight_ = glGetUniformLocation(program_, "u_drawableHeight");
    // Core profiles draw only with a vertex array bound, even an empty one.
    glGenVertexArrays(1, &vertexArray_);
}

GlScaleProgram::~GlScaleProgram() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

void GlScaleProgram::draw(const GlTexture& picture, const RECT& target, SIZE drawable) const {
    // Clip space runs from -1 to 1 with y up: in a drawable 800 wide, x 200 maps to -0.5; in one
    // 600 high, row 0 maps to 1 and row 600 to -1.
    const auto clipX = [&](LONG x) { return 2.0f * float(x) / float(drawable.cx) - 1.0f; };
    const auto clipY = [&](LONG y) { return 1.0f - 2.0f * float(y) / float(drawable.cy); };
    glViewport(0, 0, drawable.cx, drawable.cy);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    // Only the linear filter samples with GL_LINEAR; nearest samples with GL_NEAREST, and the
    // other filters read single texels with texelFetch, which ignores the sampling filter.
    picture.bind(filter_ == ScaleFilter::linear);
    glUniform4f(quad_, clipX(target.left), clipY(target.top), clipX(target.right),
                clipY(target.bottom));
    glUniform2i(pictureSize_, picture.width(), picture.height());
    // For bilinear, the shader places scaled pixel i at i × picture / scaled texels in 24.8 fixed
    // point: pixel 1 of 4 over 3 texels gives 3 × 256 / 4 = 192, three quarters of the way from
    // texel 0 to texel 1.
    glUniform2i(scaledSize_, target.right - target.left, target.bottom - target.top);
    // The shader turns GL's bottom-up fragment row into a row from the top and subtracts the
    // origin: with drawable height 600 and target top 100, fragment y 499 becomes 600 - 1 - 499 -
    // 100 = 0, the target's first row.
    glUniform2i(origin_, target.left, target.top);
    glUniform1i(drawableHeight_, drawable.cy);
    glBindVertexArray(vertexArray_);
    // Vertex IDs 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1) of u_quad, so the strip's
    // two triangles cover the target.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

} // namespace platform
