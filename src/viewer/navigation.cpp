// mouse navigation and reshape: placeholder until the viewer lands
