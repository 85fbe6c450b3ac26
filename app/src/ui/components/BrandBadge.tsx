// The brand's logo on its small white badge.
export function BrandBadge() {
  return (
    <span class="badge-marque" aria-hidden="true">
      <svg width="14" height="14" viewBox="0 0 16 16">
        <path d="M2 2h3.2v5L10 2h4l-5.4 5.6L14.3 14h-4.1L6.4 9.5 5.2 10.7V14H2z" fill="#1D3F91" />
      </svg>
      <span>KOLVAR</span>
    </span>
  );
}
