"""2D affine transforms as (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x + d y + ty."""
import math

IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def local(x=0.0, y=0.0, rotation=0.0, scale_x=1.0, scale_y=1.0):
    """translate(x, y) x rotate(degrees, counter-clockwise) x scale, as a bone or attachment places itself."""
    r = math.radians(rotation)
    cos, sin = math.cos(r), math.sin(r)
    return (cos * scale_x, sin * scale_x, -sin * scale_y, cos * scale_y, x, y)


def multiply(m, n):
    a, b, c, d, tx, ty = m
    e, f, g, h, ux, uy = n
    return (a * e + c * f, b * e + d * f, a * g + c * h, b * g + d * h, a * ux + c * uy + tx, b * ux + d * uy + ty)


def invert(m):
    a, b, c, d, tx, ty = m
    det = a * d - b * c
    if abs(det) < 1e-12:
        raise ValueError("the transform cannot be inverted (a scale of zero)")
    return (d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det)


def apply(m, x, y):
    a, b, c, d, tx, ty = m
    return a * x + c * y + tx, b * x + d * y + ty


def decompose(m):
    """(x, y, rotation, scale_x, scale_y) of a transform without skew; None when it is skewed."""
    a, b, c, d, tx, ty = m
    scale_x = math.hypot(a, b)
    if scale_x < 1e-12:
        return None
    rotation = math.degrees(math.atan2(b, a))
    scale_y = (a * d - b * c) / scale_x
    rebuilt = local(tx, ty, rotation, scale_x, scale_y)
    if any(abs(p - q) > 1e-6 * max(1.0, abs(q)) for p, q in zip(rebuilt[:4], m[:4])):
        return None
    return tx, ty, rotation, scale_x, scale_y
