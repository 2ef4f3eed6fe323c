// Paints the sample episode's camera stills (StudioCam1-4, 1920 x 1080) and the application icon
// in the workspace palette. Run through make-stills.sh; the PNGs it writes are committed.
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

// The workspace palette.
const QColor kCanvas(0xF6, 0xF4, 0xEF);
const QColor kDeck(0xF0, 0xED, 0xE6);
const QColor kVermilion(0xD2, 0x38, 0x28);
const QColor kSageTape(0xC0, 0xD3, 0xC8);
const QColor kSageWave(0x4D, 0x6E, 0x5F);
const QColor kOchreTape(0xE4, 0xCE, 0xA8);
const QColor kOchreWave(0x8E, 0x69, 0x34);
const QColor kNearBlack(0x16, 0x15, 0x14);
const QColor kHairline(0xDA, 0xD5, 0xCB);

// Every still is painted at this size; the wall, desk and vignette fills span it, and the fixed
// pixel positions in closeShot and wideShot assume it.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Takes the colour by value, so the palette constant passed in keeps its own alpha; alpha runs
// from 0 to 1.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(alpha);
    return color;
}

// Mixes each channel linearly: t = 0 gives a, t = 1 gives b, and 0.35 moves 35% of the way toward
// b. The result is always opaque.
QColor mixed(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Every body measure in drawPerson is a multiple of headRadius r from the head centre (centerX,
// headY); the torso reaches 6r below it.
struct Person {
    double centerX = 0.0;
    double headY = 0.0;   // centre of the head
    double headRadius = 80.0;
    QColor skin;
    QColor hair;
    QColor top;
    double turn = 0.0;    // -1 looks left, 1 looks right
    bool headphones = true;
    bool longHair = false;
};

// A soft drop shadow: the same rounded rectangle a few times, growing and fading.
void softShadow(QPainter& p, const QRectF& r, double radius, double spread, double alpha)
{
    p.setPen(Qt::NoPen);
    // Draws six layers from the widest to the narrowest, each with a sixth of the alpha, so the
    // middle, where all six overlap, is darkest. The shadow grows 0.4 of the spread upward and 1.2
    // of it downward, so it falls below the shape. With spread 18 the widest layer reaches 7.2
    // above and 21.6 below.
    for (int i = 6; i >= 1; --i) {
        const double grow = spread * i / 6.0;
        p.setBrush(withAlpha(kNearBlack, alpha / 6.0));
        p.drawRoundedRect(r.adjusted(-grow, -grow * 0.4, grow, grow * 1.2), radius + grow, radius + grow);
    }
}

void wall(QPainter& p, double lightX)
{
    // Runs from top to bottom: an ochre-tinted top, the plain deck colour at 55% and a darker
    // ochre at the floor.
    QLinearGradient base(0, 0, 0, kHeight);
    base.setColorAt(0.0, mixed(kDeck, kOchreTape, 0.35));
    base.setColorAt(0.55, kDeck);
    base.setColorAt(1.0, mixed(kDeck, kOchreWave, 0.25));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), base);
    // Warm key light spilling on the wall.
    QRadialGradient pool(lightX, kHeight * 0.32, kWidth * 0.55);
    // The pool is centred on lightX, 32% down the frame, with a radius of 55% of the width; its
    // last stop has zero alpha, so beyond that radius the wall is unchanged.
    pool.setColorAt(0.0, withAlpha(QColor(0xFF, 0xF1, 0xD6), 0.85));
    pool.setColorAt(0.5, withAlpha(QColor(0xFF, 0xE9, 0xC4), 0.25));
    pool.setColorAt(1.0, withAlpha(QColor(0xFF, 0xE9, 0xC4), 0.0));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), pool);
}

// Fabric acoustic panels in sage and ochre, a row of them at the given scale.
void panels(QPainter& p, double originX, double top, double scale, int count)
{
    const double w = 210 * scale;
    const double h = 330 * scale;
    const double gap = 26 * scale;
    for (int i = 0; i < count; ++i) {
        // Every odd panel hangs 40 px lower (at scale 1), giving a staggered row.
        const QRectF r(originX + i * (w + gap), top + (i % 2) * 40 * scale, w, h);
        // The shadow is drawn first so that the panel face covers its centre.
        softShadow(p, r, 14 * scale, 18 * scale, 0.10);
        QLinearGradient face(r.topLeft(), r.bottomRight());
        // Colours repeat sage, ochre, sage, so a row of three has ochre in the middle.
        const QColor c = (i % 3 == 1) ? kOchreTape : kSageTape;
        face.setColorAt(0.0, c.lighter(106));
        face.setColorAt(1.0, c.darker(108));
        p.setBrush(face);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(r, 14 * scale, 14 * scale);
        // Stitched seams.
        p.setPen(QPen(withAlpha(kNearBlack, 0.06), 2 * scale));
        // Two seams, at a third and two thirds of the height, inset from the sides by the corner
        // radius.
        for (int k = 1; k < 3; ++k) {
            const double y = r.top() + r.height() * k / 3.0;
            p.drawLine(QPointF(r.left() + 14 * scale, y), QPointF(r.right() - 14 * scale, y));
        }
    }
}

void onAirSign(QPainter& p, const QPointF& center, double scale)
{
    const QRectF r(center.x() - 120 * scale, center.y() - 38 * scale, 240 * scale, 76 * scale);
    QRadialGradient glow(center, 260 * scale);
    glow.setColorAt(0.0, withAlpha(kVermilion, 0.35));
    glow.setColorAt(1.0, withAlpha(kVermilion, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(center, 260 * scale, 200 * scale);
    p.setBrush(kNearBlack);
    // A black bezel 8 px larger on each side goes down first, and the red face is drawn over it.
    p.drawRoundedRect(r.adjusted(-8 * scale, -8 * scale, 8 * scale, 8 * scale), 16 * scale, 16 * scale);
    p.setBrush(kVermilion);
    p.drawRoundedRect(r, 10 * scale, 10 * scale);
    QFont font("DejaVu Sans");
    // The font size is set in pixels, so the text scales with the image rather than with screen
    // resolution.
    font.setPixelSize(static_cast<int>(40 * scale));
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 6 * scale);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0xF4, 0xEE));
    p.drawText(r, Qt::AlignCenter, "ON AIR");
}

void shelf(QPainter& p, double x, double y, double width, double scale)
{
    const QColor books[] = {kVermilion, kSageWave, kOchreTape, kNearBlack, kOchreWave, kSageTape, kVermilion.darker(130)};
    double bx = x + 20 * scale;
    // At most 11 books, and no new book starts past 60% of the shelf, which leaves room for the
    // plant. Widths alternate 18 and 25 and heights vary from 90 to 129 (at scale 1). Each book
    // stands upward from y.
    for (int i = 0; i < 11 && bx < x + width * 0.6; ++i) {
        const double bw = (18 + (i * 7) % 14) * scale;
        const double bh = (90 + (i * 23) % 40) * scale;
        p.setPen(Qt::NoPen);
        p.setBrush(books[i % 7]);
        p.drawRoundedRect(QRectF(bx, y - bh, bw, bh), 3 * scale, 3 * scale);
        bx += bw + 3 * scale;
    }
    // A small plant at the end of the shelf.
    const QPointF pot(x + width * 0.8, y);
    p.setBrush(kCanvas.darker(104));
    p.drawRoundedRect(QRectF(pot.x() - 34 * scale, pot.y() - 56 * scale, 68 * scale, 56 * scale), 8 * scale, 8 * scale);
    p.setBrush(kSageWave);
    // Seven leaves fan from -70 to +68 degrees in 23-degree steps around the rim of the pot; save
    // and restore keep each rotation from adding to the next.
    for (int leaf = 0; leaf < 7; ++leaf) {
        p.save();
        p.translate(pot.x(), pot.y() - 56 * scale);
        p.rotate(-70 + leaf * 23);
        p.drawEllipse(QRectF(-11 * scale, -92 * scale, 22 * scale, 92 * scale));
        p.restore();
    }
    p.setBrush(kNearBlack);
    // The shelf board is 10 px thick below y, with a soft shadow under it.
    p.drawRoundedRect(QRectF(x, y, width, 10 * scale), 3 * scale, 3 * scale);
    softShadow(p, QRectF(x, y + 10 * scale, width, 4 * scale), 2, 10 * scale, 0.08);
}

void floorLamp(QPainter& p, double x, double floorY, double scale)
{
    const QPointF shade(x, floorY - 620 * scale);
    QRadialGradient glow(shade, 340 * scale);
    glow.setColorAt(0.0, withAlpha(QColor(0xFF, 0xE2, 0xA8), 0.75));
    glow.setColorAt(1.0, withAlpha(QColor(0xFF, 0xE2, 0xA8), 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // The glow goes down before the pole and the shade, so both are drawn over it.
    p.drawEllipse(shade, 340 * scale, 340 * scale);
    p.setPen(QPen(kNearBlack, 7 * scale));
    // The pole ends at the shade's centre, which the shade drawn next covers.
    p.drawLine(QPointF(x, floorY), shade);
    p.setPen(Qt::NoPen);
    QPainterPath cone;
    cone.moveTo(x - 60 * scale, shade.y() + 40 * scale);
    cone.lineTo(x + 60 * scale, shade.y() + 40 * scale);
    cone.lineTo(x + 38 * scale, shade.y() - 50 * scale);
    cone.lineTo(x - 38 * scale, shade.y() - 50 * scale);
    cone.closeSubpath();
    // The shade is a trapezium, 76 px wide at the top and 120 px at the bottom (scale 1), lit more
    // brightly toward its lower, wider edge.
    QLinearGradient fabric(0, shade.y() - 50 * scale, 0, shade.y() + 40 * scale);
    fabric.setColorAt(0.0, QColor(0xF7, 0xE4, 0xBE));
    fabric.setColorAt(1.0, QColor(0xFF, 0xF3, 0xDA));
    p.setBrush(fabric);
    p.drawPath(cone);
}

// A blurred copy, for the background's shallow depth of field.
QImage softened(const QImage& image, int factor)
{
    // Scaling down by factor and back up blurs the image. With factor 5 a 1920 x 1080 image passes
    // through 384 x 216. The factor must be positive and no larger than either dimension.
    const QImage small = image.scaled(image.width() / factor, image.height() / factor, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation);
    return small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void drawPerson(QPainter& p, const Person& person)
{
    const double r = person.headRadius;
    // The head shifts slightly toward the turn: turn 0.35 with r 118 moves it about 3.3 px.
    const double cx = person.centerX + person.turn * r * 0.08;
    const double cy = person.headY;
    // Parts are painted from back to front, so each one covers those before it: torso, collar,
    // neck, head, ear, hair, rim light, headphones.
    p.setPen(Qt::NoPen);

    // Long hair falls behind the shoulders, so it goes first.
    if (person.longHair) {
        p.setBrush(person.hair);
        p.drawRoundedRect(QRectF(cx - r * 1.05, cy - r * 0.7, r * 2.1, r * 2.6), r * 0.8, r * 0.8);
    }

    // Torso: shoulders to below the desk, a soft knit in the person's colour.
    QPainterPath torso;
    // At headY 470 with r 118 the torso ends at y 1178, below the 1080 frame; in the close shots
    // the desk from y 860 covers its lower part.
    const double shoulderY = cy + r * 1.55;
    torso.moveTo(cx - r * 0.45, cy + r * 0.9);
    torso.cubicTo(cx - r * 0.5, shoulderY - r * 0.2, cx - r * 2.3, shoulderY - r * 0.1, cx - r * 2.45, shoulderY + r * 0.9);
    torso.lineTo(cx - r * 2.7, cy + r * 6.0);
    torso.lineTo(cx + r * 2.7, cy + r * 6.0);
    torso.lineTo(cx + r * 2.45, shoulderY + r * 0.9);
    torso.cubicTo(cx + r * 2.3, shoulderY - r * 0.1, cx + r * 0.5, shoulderY - r * 0.2, cx + r * 0.45, cy + r * 0.9);
    torso.closeSubpath();
    QLinearGradient knit(cx - r * 2.5, 0, cx + r * 2.5, 0);
    knit.setColorAt(0.0, person.top.darker(118));
    // The bright stop moves against the turn: 0.3975 for turn 0.35 and 0.5025 for turn -0.35.
    knit.setColorAt(0.45 - person.turn * 0.15, person.top.lighter(108));
    knit.setColorAt(1.0, person.top.darker(125));
    p.setBrush(knit);
    p.drawPath(torso);
    // Collar.
    p.setBrush(person.top.darker(135));
    p.drawEllipse(QPointF(cx, cy + r * 1.05), r * 0.62, r * 0.28);

    // Neck.
    p.setBrush(person.skin.darker(112));
    // The neck is drawn after the collar, so it covers the collar's top.
    p.drawRoundedRect(QRectF(cx - r * 0.36, cy + r * 0.5, r * 0.72, r * 0.62), r * 0.2, r * 0.2);

    // Head with a warm key light from one side.
    const QRectF head(cx - r * 0.86, cy - r, r * 1.72, r * 2.0);
    // The light's centre sits up and to the left of the head, moved further against the direction
    // of the turn.
    QRadialGradient face(QPointF(cx - person.turn * r * 0.4 - r * 0.25, cy - r * 0.3), r * 1.6);
    face.setColorAt(0.0, person.skin.lighter(112));
    face.setColorAt(1.0, person.skin.darker(118));
    p.setBrush(face);
    p.drawEllipse(head);
    // Ear on the side facing the camera.
    p.setBrush(person.skin.darker(108));
    // turn >= 0 puts the ear at the left edge of the head; a negative turn puts it at the right
    // edge.
    p.drawEllipse(QPointF(cx + (person.turn >= 0 ? -1 : 1) * r * 0.84, cy + r * 0.05), r * 0.16, r * 0.26);

    // Hair cap.
    QPainterPath hair;
    hair.addEllipse(QRectF(cx - r * 0.95, cy - r * 1.12, r * 1.9, r * 1.5));
    // A side-swept fringe: the face cut out of the cap is an ellipse shifted toward the turn.
    QPainterPath lowerFace;
    lowerFace.addEllipse(QRectF(cx - r * 1.05 + person.turn * r * 0.35, cy - r * 0.5, r * 2.1, r * 2.6));
    p.setBrush(person.hair);
    // The cap minus a face-shaped ellipse leaves the crown and a fringe. Moving the cut by turn
    // times 0.35r makes the fringe thicker on the side away from the turn.
    p.drawPath(hair.subtracted(lowerFace));

    // Rim light along the far side of the head.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(QColor(0xFF, 0xEE, 0xD0), 0.55), r * 0.06, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: a 70-degree arc
    // from -60 degrees when turn >= 0, otherwise from 150 degrees.
    p.drawArc(head.adjusted(r * 0.02, r * 0.02, -r * 0.02, -r * 0.02), person.turn >= 0 ? -60 * 16 : 150 * 16, 70 * 16);
    p.setPen(Qt::NoPen);

    if (person.headphones) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kNearBlack, r * 0.14, Qt::SolidLine, Qt::RoundCap));
        // The headband spans 10 to 170 degrees, over the top of the head.
        p.drawArc(QRectF(cx - r * 0.98, cy - r * 1.18, r * 1.96, r * 1.9), 10 * 16, 160 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kNearBlack);
        p.drawRoundedRect(QRectF(cx - r * 1.1, cy - r * 0.28, r * 0.34, r * 0.62), r * 0.14, r * 0.14);
        p.drawRoundedRect(QRectF(cx + r * 0.76, cy - r * 0.28, r * 0.34, r * 0.62), r * 0.14, r * 0.14);
        p.setBrush(kVermilion);
        // A red dot on the right ear cup only.
        p.drawEllipse(QPointF(cx + r * 0.93, cy + r * 0.03), r * 0.06, r * 0.06);
    }
}

// A broadcast microphone on a boom arm coming from the edge of the desk.
void microphone(QPainter& p, const QPointF& capsule, double scale, double armToX, double deskY)
{
    p.setPen(QPen(kNearBlack.lighter(130), 9 * scale, Qt::SolidLine, Qt::RoundCap));
    const QPointF elbow(armToX, capsule.y() + 120 * scale);
    // The arm rises straight from the desk to an elbow 120 px below the capsule (scale 1), then
    // runs on to 70 px below it, which is inside the body drawn later.
    p.drawLine(QPointF(armToX, deskY), elbow);
    p.drawLine(elbow, capsule + QPointF(0, 70 * scale));
    p.setPen(Qt::NoPen);
    // Shock mount.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kNearBlack, 6 * scale));
    // The shock mount is drawn before the body, so the body covers the middle of the ring.
    p.drawEllipse(capsule + QPointF(0, 30 * scale), 50 * scale, 24 * scale);
    p.setPen(Qt::NoPen);
    const QRectF body(capsule.x() - 34 * scale, capsule.y() - 70 * scale, 68 * scale, 150 * scale);
    QLinearGradient metal(body.left(), 0, body.right(), 0);
    metal.setColorAt(0.0, kNearBlack);
    metal.setColorAt(0.35, QColor(0x3A, 0x37, 0x33));
    metal.setColorAt(1.0, kNearBlack);
    p.setBrush(metal);
    p.drawRoundedRect(body, 32 * scale, 32 * scale);
    // Grille lines and the red ring of the studio's accent.
    p.setPen(QPen(withAlpha(QColor(0xFF, 0xFF, 0xFF), 0.10), 2 * scale));
    // Five grille lines, from 23 to 67 px below the body's top (scale 1), with the red ring 90 px
    // below the top.
    for (int i = 1; i < 6; ++i) {
        const double y = body.top() + 12 * scale + i * 11 * scale;
        p.drawLine(QPointF(body.left() + 8 * scale, y), QPointF(body.right() - 8 * scale, y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kVermilion);
    p.drawRect(QRectF(body.left(), body.top() + 90 * scale, body.width(), 10 * scale));
}

void desk(QPainter& p, double top, double left, double right)
{
    QLinearGradient wood(0, top, 0, kHeight);
    wood.setColorAt(0.0, kOchreWave.lighter(112));
    wood.setColorAt(0.25, kOchreWave);
    wood.setColorAt(1.0, kOchreWave.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    // These sizes are fixed pixels, not scaled. The wood starts 18 px below the top, under a 26 px
    // black edge that overhangs 10 px on each side, with a faint light strip 2 px down.
    p.drawRect(QRectF(left, top + 18, right - left, kHeight - top));
    p.setBrush(kNearBlack);
    p.drawRoundedRect(QRectF(left - 10, top, right - left + 20, 26), 6, 6);
    p.setBrush(withAlpha(QColor(0xFF, 0xF1, 0xD6), 0.25));
    p.drawRect(QRectF(left, top + 2, right - left, 4));
}

void mug(QPainter& p, double x, double deskTop, double scale, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(x, deskTop - 86 * scale, 64 * scale, 86 * scale), 10 * scale, 10 * scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 10 * scale));
    // The handle is the right half of an ellipse (-90 to +90 degrees) to the right of the mug's
    // body.
    p.drawArc(QRectF(x + 50 * scale, deskTop - 70 * scale, 40 * scale, 44 * scale), -90 * 16, 180 * 16);
}

void vignette(QPainter& p)
{
    // The radius is 0.75 of the width (1440 px). The shade stays clear out to 55% of that (792 px)
    // and darkens to 0.35 alpha at the edge and beyond.
    QRadialGradient shade(QPointF(kWidth / 2.0, kHeight * 0.45), kWidth * 0.75);
    shade.setColorAt(0.55, withAlpha(kNearBlack, 0.0));
    shade.setColorAt(1.0, withAlpha(kNearBlack, 0.35));
    p.fillRect(QRectF(0, 0, kWidth, kHeight), shade);
}

// Position and radius are left at zero here; placed fills them in for each shot.
const Person kHost{0, 0, 0, QColor(0xD9, 0xA5, 0x86), QColor(0x3B, 0x2A, 0x20), kSageWave, 0.35, true, false};
const Person kGuest{0, 0, 0, QColor(0xA8, 0x74, 0x52), kNearBlack, kOchreWave.lighter(115), -0.35, true, true};
const Person kSecondGuest{0, 0, 0, QColor(0xE8, 0xBE, 0x9C), QColor(0x8A, 0x4B, 0x2C), kVermilion.darker(115), 0.1, false, false};

// Works on a copy, so the shared kHost, kGuest and kSecondGuest keep their zero positions.
Person placed(Person person, double centerX, double headY, double radius)
{
    person.centerX = centerX;
    person.headY = headY;
    person.headRadius = radius;
    return person;
}

using Backdrop = void (*)(QPainter&);

QImage closeShot(Backdrop backdrop, double lightX, const Person& person, double micArmX, const QColor& mugColor)
{
    // An opaque format is enough here, because the wall fills every pixel.
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    {
        // This scope ends the painter before softened reads the background; the person, desk and
        // microphone are then drawn sharp over the blurred copy.
        QPainter p(&background);
        p.setRenderHint(QPainter::Antialiasing);
        wall(p, lightX);
        backdrop(p);
    }
    QImage still = softened(background, 5);
    QPainter p(&still);
    p.setRenderHint(QPainter::Antialiasing);
    drawPerson(p, person);
    const double deskTop = 860;
    desk(p, deskTop, -20, kWidth + 20);
    // The mug goes on the side away from the microphone arm: 420 px to the left when the arm is to
    // the right, otherwise 360 px to the right.
    mug(p, person.centerX + (micArmX > person.centerX ? -420 : 360), deskTop, 1.2, mugColor);
    // The capsule sits 18% of the way from the person toward the arm, 1.9r below the head centre.
    // For the host that is centerX + 59.4 and y 470 + 224.2 = 694.2.
    microphone(p, QPointF(person.centerX + (micArmX - person.centerX) * 0.18, person.headY + person.headRadius * 1.9),
               1.35, micArmX, deskTop);
    vignette(p);
    return still;
}

void hostBackdrop(QPainter& p)
{
    panels(p, 120, 150, 1.0, 3);
    shelf(p, 1180, 420, 560, 1.0);
    onAirSign(p, QPointF(1460, 220), 1.0);
    floorLamp(p, 1800, 1000, 1.0);
}

void guestBackdrop(QPainter& p)
{
    floorLamp(p, 160, 1000, 1.0);
    shelf(p, 260, 360, 520, 1.0);
    panels(p, 1320, 140, 1.0, 3);
}

void secondGuestBackdrop(QPainter& p)
{
    panels(p, 80, 170, 0.9, 2);
    onAirSign(p, QPointF(960, 170), 0.8);
    panels(p, 1380, 170, 0.9, 2);
    shelf(p, 620, 470, 680, 0.9);
}

// All three people sit at one curved desk. The background gets a lighter blur (factor 3) than the
// close shots (factor 5), since it is farther away.
QImage wideShot()
{
    QImage background(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter p(&background);
        p.setRenderHint(QPainter::Antialiasing);
        wall(p, kWidth / 2.0);
        panels(p, 140, 150, 0.72, 3);
        panels(p, 1290, 150, 0.72, 3);
        onAirSign(p, QPointF(960, 150), 0.75);
        shelf(p, 690, 420, 540, 0.75);
        floorLamp(p, 90, 900, 0.9);
        floorLamp(p, 1830, 900, 0.9);
        // Floor.
        QLinearGradient floor(0, 820, 0, kHeight);
        floor.setColorAt(0.0, kOchreTape.darker(112));
        floor.setColorAt(1.0, kOchreWave.darker(120));
        p.fillRect(QRectF(0, 820, kWidth, kHeight - 820), floor);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kVermilion, 0.55));
        p.drawEllipse(QPointF(960, 960), 760, 90);
    }
    QImage still = softened(background, 3);
    QPainter p(&still);
    p.setRenderHint(QPainter::Antialiasing);
    const double deskTop = 760;
    // The middle guest is drawn between the other two, slightly higher and smaller, so a later
    // figure covers an earlier one where they overlap.
    drawPerson(p, placed(kHost, kWidth * 0.34, 520, 52));
    drawPerson(p, placed(kSecondGuest, kWidth * 0.5, 505, 48));
    drawPerson(p, placed(kGuest, kWidth * 0.66, 520, 52));
    softShadow(p, QRectF(300, deskTop + 160, 1320, 30), 20, 40, 0.25);
    // A curved desk seen from the front.
    QPainterPath top;
    // The top edge bows down to 795 at the middle and the bottom edge to 980; a quadratic curve's
    // midpoint is (start + 2 x control + end) / 4, so (760 + 1660 + 760) / 4 = 795.
    top.moveTo(280, deskTop);
    top.quadTo(960, deskTop + 70, 1640, deskTop);
    top.lineTo(1600, deskTop + 190);
    top.quadTo(960, deskTop + 250, 320, deskTop + 190);
    top.closeSubpath();
    QLinearGradient wood(0, deskTop, 0, deskTop + 250);
    wood.setColorAt(0.0, kOchreWave.lighter(110));
    wood.setColorAt(1.0, kOchreWave.darker(150));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawPath(top);
    p.setPen(QPen(kNearBlack, 14, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Only the top curve gets the 14 px black edge.
    QPainterPath edge;
    edge.moveTo(280, deskTop);
    edge.quadTo(960, deskTop + 70, 1640, deskTop);
    p.drawPath(edge);
    // The two outer arms lean toward the middle of the desk; the centre one leans right.
    microphone(p, QPointF(kWidth * 0.34 + 40, 640), 0.6, kWidth * 0.34 + 150, deskTop + 30);
    microphone(p, QPointF(kWidth * 0.5 + 10, 625), 0.55, kWidth * 0.5 + 110, deskTop + 40);
    microphone(p, QPointF(kWidth * 0.66 - 40, 640), 0.6, kWidth * 0.66 - 150, deskTop + 30);
    mug(p, 520, deskTop + 40, 0.6, kSageTape);
    mug(p, 1370, deskTop + 40, 0.6, kVermilion);
    vignette(p);
    return still;
}

QImage icon()
{
    constexpr int kSize = 512;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The tile is inset 24 px on each side of the 512 px image, so it is 464 px square with
    // corners of radius 104.
    const QRectF tile(24, 24, kSize - 48, kSize - 48);
    softShadow(p, tile.adjusted(6, 10, -6, -2), 100, 14, 0.22);
    QLinearGradient paper(tile.topLeft(), tile.bottomRight());
    paper.setColorAt(0.0, kVermilion.lighter(112));
    paper.setColorAt(1.0, kVermilion.darker(118));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(tile, 104, 104);
    // A 9:16 frame holding a speaker, above two tape bands.
    const QRectF frame(176, 84, 160, 284);
    p.setBrush(kCanvas);
    p.drawRoundedRect(frame, 26, 26);
    p.setBrush(kNearBlack);
    p.drawEllipse(QPointF(256, 188), 40, 46);
    QPainterPath shoulders;
    shoulders.moveTo(186, 368 - 26);
    shoulders.cubicTo(192, 262, 320, 262, 326, 368 - 26);
    shoulders.lineTo(326, 342);
    shoulders.quadTo(326, 368, 300, 368);
    shoulders.lineTo(212, 368);
    shoulders.quadTo(186, 368, 186, 342);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(kSageTape);
    p.drawRoundedRect(QRectF(120, 396, 272, 22), 11, 11);
    p.setBrush(kOchreTape);
    p.drawRoundedRect(QRectF(120, 428, 190, 22), 11, 11);
    return image;
}

bool save(const QImage& image, const QString& path)
{
    // For PNG, quality 0 asks Qt for the strongest compression; the pixels are unchanged. On
    // success the path is printed on stdout.
    if (!image.save(path, "PNG", 0)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // QGuiApplication rather than QCoreApplication, because QFont and text drawing need it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    // The stills and icon subfolders must already exist, since nothing here creates them.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The array's order fixes the file names: StudioCam1 is the host, 2 the guest, 3 the second
    // guest and 4 the wide shot.
    const QImage stills[] = {
        closeShot(hostBackdrop, kWidth * 0.3, placed(kHost, kWidth * 0.34, 470, 118), kWidth * 0.34 + 330, kSageTape),
        closeShot(guestBackdrop, kWidth * 0.7, placed(kGuest, kWidth * 0.66, 470, 118), kWidth * 0.66 - 330, kVermilion),
        closeShot(secondGuestBackdrop, kWidth * 0.5, placed(kSecondGuest, kWidth * 0.5, 480, 112), kWidth * 0.5 + 330,
                  kOchreTape),
        wideShot(),
    };
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        // Putting ok after the call keeps every save running after one fails. Converting to RGB888
        // drops the alpha channel, which these opaque stills do not use.
        ok = save(stills[i].convertToFormat(QImage::Format_RGB888), out.filePath(QString("stills/StudioCam%1.png").arg(i + 1))) && ok;
    }
    // The icon keeps its alpha so the corners outside the tile stay transparent.
    ok = save(icon(), out.filePath("icon/orvane.png")) && ok;
    return ok ? 0 : 1;
}
