// MathJax reads this object when it loads: TeX and MathML in, SVG out, no menus.
window.MathJax = {
  skipStartupTypeset: true,
  jax: ["input/TeX", "input/MathML", "output/SVG"],
  extensions: [],
  TeX: { extensions: ["AMSmath.js", "AMSsymbols.js", "noErrors.js", "noUndefined.js"] },
  SVG: { useGlobalCache: false, useFontCache: true, font: "TeX" },
  showMathMenu: false,
  showProcessingMessages: false,
  messageStyle: "none",
  menuSettings: { zoom: "None" }
};
