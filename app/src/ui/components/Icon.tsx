// One of the application's single-colour icons (assets/icones/<name>.svg), drawn in
// the colour of the text around it: white on dark and primary controls.
export function Icon({ name, size }: { name: string; size?: number }) {
  const style = `--icone:url("icones/${name}.svg")${size ? `;--taille-icone:${size}px` : ''}`;
  return <span class="icone" aria-hidden="true" style={style} />;
}
