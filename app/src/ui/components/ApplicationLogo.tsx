// The application logo: a course of concrete blocks on a gold tile.
export function ApplicationLogo({ size = 36 }: { size?: number }) {
  return (
    <svg class="logo-application" width={size} height={size} viewBox="0 0 48 48" aria-hidden="true">
      <rect width="48" height="48" rx="11" fill="#E8A808" />
      <g fill="#1D3F91">
        <rect x="8" y="11" width="15" height="7.5" rx="1.2" />
        <rect x="25" y="11" width="15" height="7.5" rx="1.2" />
        <rect x="8" y="20.5" width="6.5" height="7.5" rx="1.2" />
        <rect x="16.5" y="20.5" width="15" height="7.5" rx="1.2" />
        <rect x="33.5" y="20.5" width="6.5" height="7.5" rx="1.2" />
        <rect x="8" y="30" width="15" height="7.5" rx="1.2" />
        <rect x="25" y="30" width="15" height="7.5" rx="1.2" />
      </g>
    </svg>
  );
}
