// A quad over the whole drawing surface, made from the vertex index alone (4 vertices drawn as a
// triangle strip, no vertex buffer). The loader puts the #version line in front.
out vec2 surfaceUv;

void main()
{
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    // Surface coordinates run top to bottom, like the texture rows.
    surfaceUv = vec2(corner.x, 1.0 - corner.y);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
