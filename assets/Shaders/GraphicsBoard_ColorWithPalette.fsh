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
    float light = dot(picture.rgb, vec3(0.299, 0.587, 0.114)) / max(picture.a, 0.001);
    vec3 tinted = paint.rgb * light;
    vec3 rgb = mix(picture.rgb, tinted, paint.a);
    gl_FragColor = vec4(rgb, max(picture.a, paint.a * picture.a)) * v_color;
}
