// Draws the 9:16 framing of the video (or studio backdrop) texture. The crop block is the 32-byte
// CropUniforms: [0] = crop origin x, origin y, width, height; [1] = mode, secondary centre x,
// reticle, time. The rectangles below match previewLayout() on the CPU side.
in vec2 surfaceUv;
out vec4 fragColor;

uniform sampler2D frameTexture;
uniform vec4 cropUniforms[2];
uniform vec2 surfaceSize;
uniform vec2 frameSize;
uniform vec4 letterboxColor;

const float kSplitBand = 958.0 / 1920.0;
const float kSplitLowerBand = 962.0 / 1920.0;
const float kReticleWidth = 0.46;
const float kReticleCenterY = 0.42;
const float kReticleArm = 0.22;

float aspectOf(vec2 size)
{
    return max(size.x, 1.0) / max(size.y, 1.0);
}

vec4 coverWindow(vec4 window, float windowAspect, float surfaceAspect)
{
    if (surfaceAspect < windowAspect) {
        float keep = surfaceAspect / windowAspect;
        return vec4(window.x + window.z * (1.0 - keep) / 2.0, window.y, window.z * keep, window.w);
    }
    float keep = windowAspect / surfaceAspect;
    return vec4(window.x, window.y + window.w * (1.0 - keep) / 2.0, window.z, window.w * keep);
}

vec4 splitBandSource(float centerX, float bandAspect, float textureAspect)
{
    float width = bandAspect / textureAspect;
    if (width <= 1.0) {
        float originX = min(max(centerX - width / 2.0, 0.0), 1.0 - width);
        return vec4(originX, 0.0, width, 1.0);
    }
    float height = textureAspect / bandAspect;
    return vec4(0.0, (1.0 - height) / 2.0, 1.0, height);
}

vec4 sampleSource(vec4 source, vec2 local)
{
    return vec4(texture(frameTexture, source.xy + local * source.zw).rgb, 1.0);
}

float reticleCoverage(vec2 p)
{
    float side = kReticleWidth * surfaceSize.x;
    vec2 center = vec2(0.5, kReticleCenterY) * surfaceSize;
    vec2 pixel = p * surfaceSize;
    vec2 low = center - vec2(side / 2.0);
    vec2 high = center + vec2(side / 2.0);
    float arm = kReticleArm * side;
    // Two-pixel strokes centred on the square's edges, kept only near the corners.
    bool onVertical = (abs(pixel.x - low.x) <= 1.0 || abs(pixel.x - high.x) <= 1.0)
        && pixel.y >= low.y - 1.0 && pixel.y <= high.y + 1.0
        && min(pixel.y - low.y, high.y - pixel.y) <= arm;
    bool onHorizontal = (abs(pixel.y - low.y) <= 1.0 || abs(pixel.y - high.y) <= 1.0)
        && pixel.x >= low.x - 1.0 && pixel.x <= high.x + 1.0
        && min(pixel.x - low.x, high.x - pixel.x) <= arm;
    return (onVertical || onHorizontal) ? 1.0 : 0.0;
}

void main()
{
    vec4 crop = cropUniforms[0];
    float mode = cropUniforms[1].x;
    float secondaryX = cropUniforms[1].y;
    float reticle = cropUniforms[1].z;
    float time = cropUniforms[1].w;
    float textureAspect = aspectOf(frameSize);
    float surfaceAspect = aspectOf(surfaceSize);
    vec2 p = surfaceUv;

    if (mode < 0.5) {
        float windowAspect = crop.z * textureAspect / crop.w;
        vec4 color = sampleSource(coverWindow(crop, windowAspect, surfaceAspect), p);
        if (reticle > 0.5) {
            float opacity = 0.72 + 0.2 * sin(time * 3.0);
            color.rgb = mix(color.rgb, vec3(1.0), opacity * reticleCoverage(p));
        }
        fragColor = color;
        return;
    }

    if (mode < 1.5) {
        float primaryX = crop.x + crop.z / 2.0;
        float bandAspect = surfaceAspect / kSplitBand;
        if (p.y < kSplitBand) {
            vec4 source = splitBandSource(min(primaryX, secondaryX), bandAspect, textureAspect);
            fragColor = sampleSource(source, vec2(p.x, p.y / kSplitBand));
        } else if (p.y >= kSplitLowerBand) {
            vec4 source = splitBandSource(max(primaryX, secondaryX), bandAspect, textureAspect);
            fragColor = sampleSource(source, vec2(p.x, (p.y - kSplitLowerBand) / kSplitBand));
        } else {
            fragColor = letterboxColor;
        }
        return;
    }

    vec4 target = vec4(0.0, 0.0, 1.0, 1.0);
    if (surfaceAspect < textureAspect) {
        target.w = surfaceAspect / textureAspect;
        target.y = (1.0 - target.w) / 2.0;
    } else {
        target.z = textureAspect / surfaceAspect;
        target.x = (1.0 - target.z) / 2.0;
    }
    vec2 local = (p - target.xy) / target.zw;
    if (local.x < 0.0 || local.x > 1.0 || local.y < 0.0 || local.y > 1.0)
        fragColor = letterboxColor;
    else
        fragColor = sampleSource(vec4(0.0, 0.0, 1.0, 1.0), local);
}
