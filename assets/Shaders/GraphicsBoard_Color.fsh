#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;   // the picture
uniform sampler2D u_texture1;  // what the child painted (premultiplied)

void main()
{
    vec4 picture = texture2D(u_texture, v_texCoord);
    vec4 paint = texture2D(u_texture1, v_texCoord);
    gl_FragColor = paint * picture.a * v_color;
}
